/*
 * Tests timers, frame callbacks and the Rx streams on a loop whose time moves only through Step,
 * Frame and Frames, so no test waits for real time. Callbacks count or record their calls, and the
 * counts are compared after known amounts of time. Several tests cancel from inside a callback,
 * where the scheduler is in the middle of its work.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Rx.h"
#include "engine/core/Subject.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestLoop.h"

using TestSupport::TestLoop;

TEST(Scheduler, TimerFiresExactlyAtItsTimeNotBefore) {
    TestLoop t;
    // -1 means not fired yet, which the check after 0.39 s relies on.
    double firedAt = -1;
    t.Scheduler().After(0.4, [&] { firedAt = t.Time().GameTime(); });
    t.Step(0.39);
    EXPECT_LT(firedAt, 0);
    t.Step(0.01);
    EXPECT_NEAR(firedAt, 0.4, 1e-9);
}

TEST(Scheduler, SameFrameTimersFireByDueTimeThenCreationOrder) {
    TestLoop t;
    std::vector<std::string> order;
    t.Scheduler().After(0.5, [&] { order.push_back("b-late"); });
    t.Scheduler().After(0.2, [&] { order.push_back("a1"); });
    t.Scheduler().After(0.2, [&] { order.push_back("a2"); });
    // The timer created first is due last, so creation order alone would give a different result.
    t.Frame(1.0);  // one long frame: all three are due
    EXPECT_EQ(order, (std::vector<std::string>{"a1", "a2", "b-late"}));
}

TEST(Scheduler, CancellingInsideACallbackStopsTheOtherTimerInTheSameFrame) {
    TestLoop t;
    int secondCalls = 0;
    Engine::Subscription second;
    // Captures the handle by reference while it is still empty; it is filled by the next
    // statement, before a frame runs. Both timers are due together, so the first must be able to
    // stop one that is already due.
    t.Scheduler().After(0.1, [&] { second.Dispose(); });
    second = t.Scheduler().After(0.1, [&] { ++secondCalls; });
    t.Step(0.2);
    EXPECT_EQ(secondCalls, 0);
}

TEST(Scheduler, IntervalCanCancelItselfAndTicksOncePerPeriod) {
    TestLoop t;
    int ticks = 0;
    Engine::Subscription interval;
    interval = t.Scheduler().Every(1.0, [&] {
        // Ends the interval from within its own callback at the third tick. The 10 s below would
        // have room for ten.
        if (++ticks == 3) interval.Dispose();
    });
    t.Step(10);
    EXPECT_EQ(ticks, 3);
}

TEST(Scheduler, GameTimersStandStillAtTimeScaleZeroRealTimersDoNot) {
    TestLoop t;
    int game = 0, real = 0;
    t.Scheduler().After(1, [&] { ++game; }, Engine::TimeKind::Game);
    t.Scheduler().After(1, [&] { ++real; }, Engine::TimeKind::Real);
    t.Time().SetTimeScale(0);
    // Two real seconds pass while the game clock stands still, so only the real timer comes due.
    // None of this time is credited to the game timer, which needs its full second after the scale
    // is back at 1.
    t.Step(2);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(real, 1);
    t.Time().SetTimeScale(1);
    t.Step(1);
    EXPECT_EQ(game, 1);
}

TEST(Scheduler, NextFrameRunsInTheFollowingFrameOnly) {
    TestLoop t;
    int calls = 0;
    t.Scheduler().NextFrame([&] {
        ++calls;
        t.Scheduler().NextFrame([&] { ++calls; });  // asked from a callback: next frame again
    });
    // Asking for the next frame must not run the callback on the spot.
    EXPECT_EQ(calls, 0);
    t.Frames(1);
    EXPECT_EQ(calls, 1);
    t.Frames(1);
    EXPECT_EQ(calls, 2);
    t.Frames(3);
    EXPECT_EQ(calls, 2);
}

TEST(Scheduler, TimerTiedToAnOwnerDiesWithIt) {
    TestLoop t;
    int calls = 0;
    {
        // Both callbacks are tied to this lifetime, which ends with the block, before the first
        // step.
        Engine::Lifetime owner;
        t.Scheduler().After(0.5, [&] { ++calls; }, Engine::TimeKind::Game, &owner);
        t.Scheduler().EveryFrame([&] { ++calls; }, &owner);
    }
    t.Step(1);
    EXPECT_EQ(calls, 0);
    // The frame callback must be removed from the list, not just skipped.
    EXPECT_EQ(t.Scheduler().FrameCallbacks(), 0u);
}

TEST(Scheduler, ThrowingCallbackIsLoggedAndTheFrameGoesOn) {
    TestSupport::LogCapture log;
    TestLoop t;
    int after = 0;
    t.Scheduler().After(0.1, [] { throw std::runtime_error("timer failed"); });
    // Due at the same time as the throwing timer and created after it, so it runs only if the
    // exception is caught per callback.
    t.Scheduler().After(0.1, [&] { ++after; });
    t.Step(0.2);
    EXPECT_EQ(after, 1);
    EXPECT_TRUE(log.Contains("timer failed"));
}

TEST(Rx, TimerIntervalEveryFrameAndWhenAll) {
    TestLoop t;
    int timer = 0;
    std::vector<int64_t> ticks;
    int frames = 0;
    std::vector<std::string> ends;
    // The end handler looks at the counter to prove the order: the timer must deliver its value
    // first and complete afterwards.
    auto a = Engine::Rx::Timer(0.5).Subscribe([&] { ++timer; },
                                              [&] { ends.push_back(timer == 1 ? "timer after its value" : "early"); });
    auto b = Engine::Rx::Interval(1.0).Subscribe([&](int64_t n) { ticks.push_back(n); });
    auto c = Engine::Rx::EveryFrame().Subscribe([&] { ++frames; });
    t.Frames(60);
    EXPECT_EQ(timer, 1);
    // The 60 frames reach the first full second, which gives one tick; ticks are numbered from 0.
    EXPECT_EQ(ticks, std::vector<int64_t>{0});
    EXPECT_EQ(frames, 60);  // every frame after subscribing

    Engine::Subject<Engine::Unit> x, y;
    int all = 0;
    auto d = Engine::Rx::WhenAll({&x, &y}).Subscribe([&] { ++all; }, [&] { ends.push_back("all"); });
    x.OnNext();
    // A second value from the same source must not stand in for the missing one from y.
    x.OnNext();
    EXPECT_EQ(all, 0);
    y.OnNext();
    // The combined stream has already completed, so later values leave the count at 1.
    y.OnNext();
    EXPECT_EQ(all, 1);
    EXPECT_EQ(ends, (std::vector<std::string>{"timer after its value", "all"}));
}
