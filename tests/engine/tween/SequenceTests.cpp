/*
 * Checks that sequences run callbacks and tweens at their places on a timeline, whether time
 * passes in small frames or one long one. Tests build a sequence, advance the rig's loop and
 * compare the recorded calls, some stamped with the game time in milliseconds. Ending early is
 * covered as well: killing, completing, and losing the linked object.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneRig.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Sequences : public ::testing::Test, protected TestSupport::SceneRig {
protected:
    std::vector<std::string> calls;
    // The returned callback holds its own copy of the text and reads the clock when it runs, not
    // when it is made.
    std::function<void()> Note(std::string text) {
        // Adding 0.5 rounds to the nearest millisecond, as the cast alone would cut 299.99 down to
        // 299.
        return [this, text] { calls.push_back(text + "@" + std::to_string(static_cast<int>(
                                                            loop.Time().GameTime() * 1000 + 0.5))); };
    }
};

TEST_F(Sequences, CallbacksAndTweensRunInTimelineOrder) {
    auto& card = GameObject::Create("Card");
    auto s = Tweens::NewSequence();
    auto move = Tweens::LocalMoveX(card.GetTransform(), 100, 0.3);
    move->SetEase(Ease::Linear).OnComplete(Note("moved"));
    auto fade = Tweens::LocalMoveY(card.GetTransform(), 50, 0.1);
    fade->SetEase(Ease::Linear).OnComplete(Note("joined"));
    // Join starts together with the tween appended before it, and the insert uses an absolute time
    // without moving the end. The timeline is thus: move 0 to 0.3, fade 0 to 0.1, interval to 0.5,
    // with the inserted call at 0.15.
    s->AppendCallback(Note("first"))
        .Append(move)
        .Join(fade)
        .AppendInterval(0.2)
        .AppendCallback(Note("after interval"))
        .InsertCallback(0.15, Note("inserted"));
    s->OnComplete(Note("done"));
    loop.Step(0.15);
    // Halfway through the 0.3 s move, while the 0.1 s fade has already reached its end.
    EXPECT_NEAR(card.GetTransform().LocalPosition().x, 50, 1e-3);
    EXPECT_EQ(card.GetTransform().LocalPosition().y, 50);
    loop.Step(1);
    // The first callback sits at 0 but runs in the first frame, which ends at about 16.7 ms, hence
    // 17. The sequence's own completion comes after the last callback at the same time.
    EXPECT_THAT(calls, ElementsAre("first@17", "joined@100", "inserted@150", "moved@300", "after interval@500",
                                   "done@500"));
    EXPECT_EQ(card.GetTransform().LocalPosition().x, 100);
}

TEST_F(Sequences, ALongFrameRunsEveryElementItCrossesInOrder) {
    auto s = Tweens::NewSequence();
    s->AppendCallback([&] { calls.push_back("a"); })
        .AppendInterval(0.1)
        .AppendCallback([&] { calls.push_back("b"); })
        .AppendInterval(0.1)
        .AppendCallback([&] { calls.push_back("c"); });
    loop.Frame(0);
    // A single frame crosses the callbacks at 0, 0.1 and 0.2; none may be skipped or swapped.
    loop.Frame(1.0);
    EXPECT_THAT(calls, ElementsAre("a", "b", "c"));
}

TEST_F(Sequences, AClickSequenceFiresItsCallbackBeforeTheScaleEases) {
    // A press: a callback, a 0.2 s out-back scale back to 1, then a closing callback.
    auto& button = GameObject::Create("Button");
    button.GetTransform().SetLocalScale({0.9f, 0.9f, 1});
    auto s = Tweens::NewSequence();
    auto scale = Tweens::Scale(button.GetTransform(), Vector3{1, 1, 1}, 0.2);
    scale->SetEase(Ease::OutBack);
    s->AppendCallback(Note("click")).Append(scale).AppendCallback(Note("cleared"));
    loop.Frames(1);
    EXPECT_THAT(calls, ElementsAre("click@17"));
    loop.Step(0.2);
    // The timeline began when the sequence was made, at 0: its 0.2 s end falls at 0.2 s.
    EXPECT_THAT(calls, ElementsAre("click@17", "cleared@200"));
    // The ease overshoots on the way, yet the end value is met exactly.
    EXPECT_EQ(button.GetTransform().LocalScale(), Vector3(1, 1, 1));
}

TEST_F(Sequences, ARepeatingSequenceRestartsItsTweensFromTheirStart) {
    float alpha = 1;
    auto s = Tweens::NewSequence();
    auto fade = Tweens::To<float>([&] { return alpha; }, [&](const float& v) { alpha = v; }, 0, 1);
    fade->SetEase(Ease::Linear);
    int rounds = 0;
    // A loop count of -1 repeats until the sequence is killed.
    s->Append(fade).AppendCallback([&] { ++rounds; }).SetLoops(-1);
    loop.Step(1.5);
    EXPECT_EQ(rounds, 1);
    // Half a second into the second round: the fade began again at 1, not at the 0 where the first
    // round left it.
    EXPECT_NEAR(alpha, 0.5f, 1e-3);
    loop.Step(1);
    EXPECT_EQ(rounds, 2);
    s->Kill();  // stopped where it is, not completed
    float stopped = alpha;
    loop.Step(1);
    EXPECT_EQ(alpha, stopped);
    EXPECT_EQ(rounds, 2);
}

TEST_F(Sequences, KillingWithCompleteRunsTheRemainingCallbacksInOrder) {
    auto s = Tweens::NewSequence();
    s->AppendCallback([&] { calls.push_back("a"); })
        .AppendInterval(1)
        .AppendCallback([&] { calls.push_back("b"); });
    s->OnComplete([&] { calls.push_back("complete"); });
    loop.Step(0.5);
    // Jumps over the rest of the interval, running the callback at 1 s and then the completion
    // within the call.
    s->Kill(true);
    EXPECT_THAT(calls, ElementsAre("a", "b", "complete"));
}

TEST_F(Sequences, ASequenceLinkedToADestroyedObjectRunsNothingMore) {
    auto& view = GameObject::Create("View");
    auto s = Tweens::NewSequence();
    // The link ends the sequence with the view, so the step past 0.5 s finds nothing to run.
    s->AppendInterval(0.5).AppendCallback([&] { calls.push_back("late"); }).SetLink(view.Life());
    view.Destroy();
    loop.Step(1);
    EXPECT_TRUE(calls.empty());
}

TEST_F(Sequences, ACallbackMayKillItsOwnSequence) {
    auto s = Tweens::NewSequence();
    // The callback is stored inside the sequence, so a shared pointer in it would make the
    // sequence keep itself alive.
    std::weak_ptr<Sequence> weak = s;
    s->AppendCallback([&] {
        calls.push_back("a");
        if (auto self = weak.lock()) self->Kill();
    });
    s->AppendCallback([&] { calls.push_back("b"); });
    // Drops the test's own reference before the first frame; the running sequence does not depend
    // on the caller keeping it.
    s.reset();
    loop.Frames(2);
    // Both callbacks sit at time 0, so the kill has to take effect in the middle of a frame to
    // stop the second.
    EXPECT_THAT(calls, ElementsAre("a"));
}

TEST_F(Sequences, DelayedCallsRunInGameTime) {
    auto call = Tweens::DelayedCall(0.4, [&] { calls.push_back("late"); });
    loop.Step(0.3);
    EXPECT_TRUE(calls.empty());
    // Brings the total to the 0.4 s of the delay, at which the call is already due.
    loop.Step(0.1);
    EXPECT_THAT(calls, ElementsAre("late"));
}

}  // namespace
