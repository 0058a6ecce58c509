/*
 * Tests the event stream that other code subscribes to, above all what happens when the set of
 * subscribers changes while a value is being delivered. Subscribers append to a list or a counter,
 * so both the order and the number of calls can be compared. Each subscription returns a handle,
 * and disposing it ends the calls.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "tests/support/LogCapture.h"

using Engine::Subject;
using Engine::Subscription;

TEST(Subject, RunsSubscribersInOrderWithoutReplay) {
    Subject<int> subject;
    std::vector<std::string> calls;
    // A subscriber gets only values sent after it joined, so this 1 must not show up below.
    subject.OnNext(1);  // nobody listens: nothing is kept for later
    auto a = subject.Subscribe([&](int v) { calls.push_back(std::string("a").append(std::to_string(v))); });
    auto b = subject.Subscribe([&](int v) { calls.push_back(std::string("b").append(std::to_string(v))); });
    subject.OnNext(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a2", "b2"}));
}

TEST(Subject, UnsubscribingDuringEmissionTakesEffectAtOnce) {
    Subject<int> subject;
    std::vector<std::string> calls;
    Subscription second;
    auto first = subject.Subscribe([&](int) {
        calls.push_back("first");
        // The handle is captured by reference and filled after this subscription. When the value
        // is sent, the second subscriber is still waiting for its turn and must be passed over.
        second.Dispose();
    });
    second = subject.Subscribe([&](int) { calls.push_back("second"); });
    subject.OnNext(1);
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
}

TEST(Subject, SubscriberAddedDuringEmissionWaitsForTheNextValue) {
    Subject<int> subject;
    std::vector<int> late;
    std::vector<Subscription> keep;
    auto first = subject.Subscribe([&](int) {
        // The check on the empty list makes this happen for the first value only; without it each
        // value would add another subscriber. The new one joins during 1 and must hear only 2.
        if (keep.empty()) keep.push_back(subject.Subscribe([&](int v) { late.push_back(v); }));
    });
    subject.OnNext(1);
    subject.OnNext(2);
    EXPECT_EQ(late, std::vector<int>{2});
}

TEST(Subject, CompletingTellsThoseWhoAskedOnceAndEndsTheStream) {
    Subject<int> subject;
    std::vector<std::string> calls;
    auto withEnd = subject.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); },
                                     [&] { calls.push_back("a end"); });
    auto withoutEnd = subject.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
    auto leaving = subject.Subscribe([&](int) {}, [&] { calls.push_back("gone end"); });
    // Left before the end, so its end handler must stay silent.
    leaving.Dispose();
    subject.OnNext(1);
    subject.OnCompleted();
    // Completing again and sending after the end are both ignored: no second "a end", and no "a2"
    // or "b2".
    subject.OnCompleted();
    subject.OnNext(2);
    EXPECT_TRUE(subject.IsCompleted());
    EXPECT_EQ(subject.SubscriberCount(), 0u);
    // Subscribing to a finished stream calls the end handler at once and leaves no wait for a
    // value that cannot come.
    auto late = subject.Subscribe([&](int) { calls.push_back("late value"); }, [&] { calls.push_back("late end"); });
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a end", "late end"}));
}

TEST(Subject, ThrowingSubscriberIsLoggedAndOthersStillRun) {
    TestSupport::LogCapture log;
    Subject<Engine::Unit> subject;
    int calls = 0;
    auto a = subject.Subscribe([] { throw std::runtime_error("boom"); });
    auto b = subject.Subscribe([&] { ++calls; });
    // The first subscriber throws. The exception is caught and logged for that one, so the second
    // still gets its call.
    subject.OnNext();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(log.Count(Engine::LogType::Exception), 1u);
    EXPECT_TRUE(log.Contains("boom"));
}

TEST(Subject, CompositeReleasesAllAndHandlesOutliveTheSubject) {
    Engine::CompositeDisposable subscriptions;
    int calls = 0;
    Subscription dangling;
    {
        Subject<int> subject;
        subject.Subscribe([&](int) { ++calls; }).AddTo(subscriptions);
        subject.Subscribe([&](int) { ++calls; }).AddTo(subscriptions);
        dangling = subject.Subscribe([&](int) { ++calls; });
        subject.OnNext(0);
        EXPECT_EQ(calls, 3);
        subscriptions.Dispose();
        subject.OnNext(0);
        // The composite has released two of the three subscriptions, so the second value adds one
        // call: 3 + 1 = 4.
        EXPECT_EQ(calls, 4);
        EXPECT_EQ(subject.SubscriberCount(), 1u);
    }
    // The handle outlives its subject, so Dispose has to notice that the subject has ended and
    // must not reach into it.
    dangling.Dispose();  // the subject is gone: nothing happens
    EXPECT_TRUE(dangling.IsDisposed());
}
