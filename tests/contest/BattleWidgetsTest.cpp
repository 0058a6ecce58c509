// The battle screen's widgets and its two repair parts: hearts and the heartbeat, the extra-life offer, and the
// rebuilding of a battle after the game hub came back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/json/Guid.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "tests/contest/BattleRig.h"

namespace BattleTests {
namespace {

// Three lives show two hearts, so hearts left are lives minus one: index 1 is lost first, at two
// lives, and index 0 follows at one. Each row checks the sprites, the loss clip and the settings
// the heartbeat takes from the same update.
TEST(PlayerStats, HeartsLeftAreLivesMinusOneAndOnlyALostHeartStartsTheHeartbeat) {
    struct Case {
        const char* name;
        int lives;
        bool secondUsed;
        bool firstUsed;
        // One update plays one clip, even in the last row, where both hearts go at once.
        int lossClips;
        bool beating;
        // The period, peak and rest are compared only when the row beats, so the zeros of the
        // first row are never checked.
        double period;
        float peak;
        float rest;
    };
    const Case cases[] = {
        {"three lives: both hearts, no beat", 3, false, false, 0, false, 0, 0, 0},
        {"two lives: second heart used", 2, true, false, 1, true, 2.5, 0.3f, 0},
        {"one life: both used", 1, true, true, 1, true, 1.25, 0.6f, 0.05f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleRig r;
        auto& stats = *r.view->playerStatsDisplayer;
        // The clip count is taken relative to this value, so a loss clip played while the rig was
        // built would not disturb the result.
        const int before = r.audio.Count(r.audioConfig->lossLife);
        stats.UpdateGameStats(3, 1, c.lives, false);
        // The lost heart changes its sprite about 0.2 s after the update: at 0.19 s it is still
        // full, and at 0.21 s it shows as used.
        r.loop.Step(0.19);
        EXPECT_EQ(stats.hearts[1]->GetSprite(), r.sprites->redHeartFull);
        r.loop.Step(0.02);
        EXPECT_EQ(stats.hearts[1]->GetSprite(), c.secondUsed ? r.sprites->redHeartUsed : r.sprites->redHeartFull);
        EXPECT_EQ(stats.hearts[0]->GetSprite(), c.firstUsed ? r.sprites->redHeartUsed : r.sprites->redHeartFull);
        EXPECT_EQ(r.audio.Count(r.audioConfig->lossLife), before + c.lossClips);
        EXPECT_EQ(r.tension->Heartbeat(), c.beating);
        if (c.beating) {
            EXPECT_DOUBLE_EQ(r.tension->TimerMax(), c.period);
            EXPECT_FLOAT_EQ(r.tension->TensionAlphaMax(), c.peak);
            EXPECT_FLOAT_EQ(r.tension->TensionAlphaMin(), c.rest);
        }
        EXPECT_EQ(stats.matchesCount->GetText(), "3");
        EXPECT_EQ(stats.victoriesCount->GetText(), "1");
        // The same update again changes nothing.
        stats.UpdateGameStats(3, 1, c.lives, false);
        // This wait is longer than the 0.2 s delay of the sprite change, so a repeated loss would
        // have shown up by now as a second clip.
        r.loop.Step(0.3);
        EXPECT_EQ(r.audio.Count(r.audioConfig->lossLife), before + c.lossClips);
    }
}

// With one heart left the period is 2.5 s. The first beat runs from 3.0 to 3.6 s with its peak at
// 3.3, and the second starts at 3 + 2.5 = 5.5 and peaks at 5.8. The steps add up to 2.99, 3.30,
// 3.60, 5.50 and 5.82 s, so changing one step moves all later checks.
TEST(PlayerStats, TheFirstBeatComesThreeSecondsAfterBeatingStartsThenEveryPeriod) {
    BattleRig r;
    auto* overlay = r.tension->normalTension;
    r.tension->ResetCounter();
    r.tension->SetTensionToLife(1);
    r.loop.Step(2.99);
    EXPECT_FLOAT_EQ(overlay->Alpha(), 0);
    r.loop.Step(0.31);  // 0.3 s into the beat: at its peak
    EXPECT_NEAR(overlay->Alpha(), 0.3f, 0.02f);
    r.loop.Step(0.3);
    EXPECT_NEAR(overlay->Alpha(), 0, 0.02f);
    r.loop.Step(1.9);
    EXPECT_NEAR(overlay->Alpha(), 0, 0.02f);
    r.loop.Step(0.32);  // the next beat, one period after the first, at its peak
    EXPECT_NEAR(overlay->Alpha(), 0.3f, 0.02f);
}

// Two updates with a golden life must send one telemetry event, so reporting depends on the change
// to the golden life and not on each update.
TEST(PlayerStats, AGoldenLifeShowsItsDisplayReportsOnceAndGoldModeIsEnteredOnce) {
    BattleRig r;
    auto& stats = *r.view->playerStatsDisplayer;
    stats.UpdateGameStats(4, 2, 0, true);
    stats.UpdateGameStats(5, 2, 0, true);
    EXPECT_TRUE(stats.extraLivesPanel->ActiveSelf());
    EXPECT_FALSE(stats.normalLivesPanel->ActiveSelf());
    EXPECT_EQ(r.events.Count("LogContestSpecificEvent"), 1u);
    EXPECT_TRUE(r.events.HasWith("LogContestSpecificEvent", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                 "actionParameter", "UseGoldenLife"));
    EXPECT_TRUE(r.tension->GoldMode());
    EXPECT_EQ(r.tension->InUse(), r.tension->goldenLifeTension);
    // Zero lives give a counter of -1 by the same lives minus one rule as the hearts.
    EXPECT_EQ(r.tension->LifeCounter(), -1);
    EXPECT_DOUBLE_EQ(r.tension->TimerMax(), 0.75);
    // A second golden mode changes nothing: the counter set meanwhile stays.
    r.tension->SetTensionToLife(0);
    r.tension->EnableGoldenLifeMode();
    EXPECT_EQ(r.tension->LifeCounter(), 0);
    // Resetting is the way out of gold mode here: it stops the heartbeat and puts the normal
    // overlay back in use.
    r.tension->ResetCounter();
    EXPECT_FALSE(r.tension->GoldMode());
    EXPECT_FALSE(r.tension->Heartbeat());
    EXPECT_EQ(r.tension->InUse(), r.tension->normalTension);
}

// An icon depends on both the hand and the slot, so the expected sprite is looked up with the
// index of the image it sits in.
TEST(HistoryDisplayer, SlotsTakeTheMovesInOrderAndMissingOnesAreDisabled) {
    BattleRig r;
    auto& history = *r.view->playerMoves;
    // With animation off the images can be checked right after the call, with no step of the loop.
    history.animate = false;
    using Korvane::Entity::Gameplay::MoveType;
    history.UpdateHistory({MoveType::Rock, MoveType::Scissors});
    EXPECT_TRUE(history.moveImages[0]->Enabled());
    EXPECT_EQ(history.moveImages[0]->GetSprite(), r.sprites->GetIconByHandAndIndex(MoveType::Rock, 0));
    EXPECT_EQ(history.moveImages[1]->GetSprite(), r.sprites->GetIconByHandAndIndex(MoveType::Scissors, 1));
    EXPECT_FALSE(history.moveImages[2]->Enabled());
    // An empty history must also clear slots filled by an earlier one, not just leave unused ones
    // alone.
    history.UpdateHistory({});
    for (auto* image : history.moveImages) EXPECT_FALSE(image->Enabled());
}

TEST(ExtraLifeOffer, TheRingCountsHalvesToEven) {
    const std::pair<float, int> cases[] = {{0, 5},   {0.49f, 5}, {0.5f, 4}, {1.5f, 4}, {1.51f, 3}, {2.49f, 3},
                                           {2.5f, 2}, {3.5f, 2},  {3.6f, 1}, {4.49f, 1}, {4.5f, 0},  {5, 0}};
    for (auto [elapsed, shown] : cases) EXPECT_EQ(ExtraLifeDisplayer::SecondsShown(elapsed), shown) << elapsed;
}

class ExtraLifeOfferTest : public ::testing::Test {
protected:
    // Plays one battle up to a lost result with no lives left and the extra-life question set. The
    // 8.5 s step lets the countdown and the sending of the move pass before the result arrives.
    void Ask() {
        rig.Found();
        rig.loop.Step(8.5);
        Side local;
        local.move = "Rock";
        local.lives = 0;
        local.ask = true;
        Side opponent;
        opponent.move = "Paper";
        // Taken just before the result is delivered, so every time given to At counts from the
        // result. Reading it after the result and a step would shift all the limits below.
        start = rig.loop.Time().GameTime();
        rig.Result(Lost, local, opponent);
    }
    // Moves the clock to t seconds after the result, whatever was stepped before: At(1) followed
    // by At(1.31) steps 0.31 s. Call Ask first and use rising times, since an earlier time would
    // give a negative step.
    void At(double t) { rig.loop.Step(start + t - rig.loop.Time().GameTime()); }
    BattleRig rig;
    double start = 0;
};

// The checks at 4.99 and 5.02 s enclose the moment of the decision. Up to then nothing is sent,
// and afterwards exactly one refusal is out and no redemption.
TEST_F(ExtraLifeOfferTest, WithoutATapTheOfferDeclinesAtFiveSecondsAndReportsTheMiss) {
    auto& offer = rig.Find<ExtraLifeDisplayer>();
    Ask();
    At(0.4);
    EXPECT_NEAR(offer.extraLivesPanel->Alpha(), 1, 0.05f);
    EXPECT_EQ(offer.extraLivesCounter->GetText(), "You Have 1");
    EXPECT_EQ(offer.ovalText->GetText(), "5");
    At(2.6);
    // 2.6 s gone leaves 2.4, which rounds to 2, while the ring is filled by the elapsed share, 2.6
    // / 5 = 0.52.
    EXPECT_EQ(offer.ovalText->GetText(), "2");
    EXPECT_NEAR(offer.oval->FillAmount(), 2.6f / 5, 0.02f);
    At(4.99);
    EXPECT_EQ(rig.Sent("deniedToRedeemGoldenLife"), 0u);
    At(5.02);
    ASSERT_EQ(rig.Sent("deniedToRedeemGoldenLife"), 1u);
    EXPECT_EQ(rig.Sent("redeemGoldenLife"), 0u);
    EXPECT_EQ(offer.ovalText->GetText(), "0");
    auto pending = rig.GameHub().FindPending("deniedToRedeemGoldenLife");
    ASSERT_TRUE(pending);
    // The missed life is reported only once the hub has accepted the refusal, so the event must be
    // absent while the call is pending.
    EXPECT_FALSE(rig.events.HasWith("LogContestSpecificEvent", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                    "actionParameter", "MissGoldenLife"));
    rig.GameHub().Reply(*pending, R"({"status":1})");
    EXPECT_TRUE(rig.events.HasWith("LogContestSpecificEvent", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                   "actionParameter", "MissGoldenLife"));
    At(5.5);
    EXPECT_NEAR(offer.extraLivesPanel->Alpha(), 0, 0.01f);
    // Neither the lost result nor the declined offer has asked for another match by this time.
    EXPECT_EQ(rig.Sent("nextMatch"), 0u);
}

// The tap closes the panel within about 0.3 s, but the choice is held back until the five seconds
// end. The message sent then is the redemption in place of the refusal.
TEST_F(ExtraLifeOfferTest, ATapAtOneSecondClosesTheOfferAndRedeemsOnlyWhenTheFiveSecondsAreOver) {
    auto& offer = rig.Find<ExtraLifeDisplayer>();
    Ask();
    At(1);
    offer.useLifeButton->Press();
    // This goes to the method directly and not through the button, so the single clip below shows
    // that the offer itself ignores the repeat.
    offer.UseLife();  // a second tap does nothing
    EXPECT_EQ(rig.audio.Count(rig.audioConfig->extraLife), 1);
    At(1.31);
    EXPECT_NEAR(offer.extraLivesPanel->Alpha(), 0, 0.01f);
    At(4.99);
    EXPECT_EQ(rig.Sent("redeemGoldenLife"), 0u);
    At(5.02);
    EXPECT_EQ(rig.Sent("redeemGoldenLife"), 1u);
    EXPECT_EQ(rig.Sent("deniedToRedeemGoldenLife"), 0u);
    // Well past the decision, the count must still be one: the redemption is not sent again while
    // its reply is outstanding.
    At(8);
    EXPECT_EQ(rig.Sent("redeemGoldenLife"), 1u);
    EXPECT_EQ(rig.Sent("nextMatch"), 0u);
}

TEST_F(ExtraLifeOfferTest, AFailedDecisionIsANegativeToastWithTheErrorText) {
    Ask();
    At(5.02);
    auto pending = rig.GameHub().FindPending("deniedToRedeemGoldenLife");
    ASSERT_TRUE(pending);
    rig.GameHub().ReplyError(*pending, "boom");
    ASSERT_FALSE(rig.toast.shown.empty());
    EXPECT_FALSE(rig.toast.shown.back().positive);
    // A toast without a message becomes an empty text here, so it fails the search instead of
    // throwing.
    EXPECT_NE(rig.toast.shown.back().message.value_or("").find("boom"), std::string::npos);
}

// Worked through the rows: 3.2 + 2 = 5.2 rounds up to 6, 5.5 + 2 = 7.5 is cut to 6, -1.0 + 2 gives
// 1, and 0.4 + 2 = 2.4 gives 3. For -2.5 the sum is below zero, so there is no countdown and the
// screen goes back to waiting.
TEST(BattleRepair, TheCountdownRestartsAtRemainingPlusTwoRoundedUpAndCappedAtSix) {
    struct Case {
        const char* remaining;
        int startsAt;  // 0: back to waiting
    };
    const Case cases[] = {{"3.2", 6}, {"5.5", 6}, {"-1.0", 1}, {"-2.5", 0}, {"0.4", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.remaining);
        BattleRig r(true);
        const double t0 = r.loop.Time().GameTime();
        r.AnswerReconnect(HubTests::MatchId, c.remaining);
        if (c.startsAt == 0) {
            EXPECT_FALSE(r.view->CountdownShown());
            EXPECT_TRUE(r.statusBar->IsShown());
            EXPECT_EQ(r.StatusText(), "Finding Opponent");
            EXPECT_TRUE(r.events.Has("ReconnectedWhileInMatchWithCountDownNegative"));
            // Ten seconds outlast the longest countdown of six and the second after it, so a
            // countdown still running unseen would have sent its move.
            r.loop.Step(10);
            EXPECT_EQ(r.Sent("move"), 0u);
            continue;
        }
        EXPECT_EQ(r.CountdownText(), std::to_string(c.startsAt));
        EXPECT_TRUE(r.ButtonInteractable(0));
        EXPECT_TRUE(r.events.Has("reconnectedWhileInAMatch"));
        // The move goes out for the recovered battle one second after the countdown ends.
        r.loop.Step(t0 + c.startsAt + 1 - 0.01 - r.loop.Time().GameTime());
        EXPECT_EQ(r.Sent("move"), 0u);
        r.loop.Step(0.01);
        ASSERT_EQ(r.Sent("move"), 1u);
        EXPECT_NE(r.LastArgument("move").find(HubTests::MatchId), std::string::npos);
    }
}

TEST(BattleRepair, EachBattleIsRebuiltOnceAndTheBattleOnScreenIsOnlyReported) {
    BattleRig r(true);
    r.AnswerReconnect(HubTests::MatchId, "3.2");
    // The countdown was rebuilt at 6, so two seconds later it reads 4.
    r.loop.Step(2);
    ASSERT_EQ(r.CountdownText(), "4");
    // The recovery asks again a second later; the same battle is only logged.
    r.AnswerReconnect(HubTests::MatchId, "1.2");
    EXPECT_EQ(r.CountdownText(), "4");
    EXPECT_EQ(r.events.Count("SetViewFromReconnectedWhileInMatch"), 2u);  // the repair's and the screen's reports

    // After a battle signal of the scene, an answer for the battle on screen is reported and changes nothing.
    BattleRig s;
    auto& repair = s.Find<NoOpponentInfoView>();
    const std::string id = "88888888-8888-8888-8888-888888888888";
    s.Found(Side{}, Side{}, id);
    // A battle found in the normal way ends the recovery state, which is why the answer below must
    // not rebuild the screen.
    EXPECT_FALSE(repair.IsComingFromRecovery());
    s.loop.Step(3);
    ASSERT_EQ(s.CountdownText(), "4");
    // Cleared so that the counts below cover only the call that follows.
    s.events.Clear();
    Korvane::Gateway::Communication::MicroServices::MatchContextData running;
    running.id = *Engine::Guid::Parse(id);
    // A rebuild from 1 would restart the countdown at 1 + 2 = 3, so the 4 still on screen shows
    // that it was left alone.
    running.remainingTime = 1;
    repair.SetUiAccordingToMatch(running);
    EXPECT_EQ(s.CountdownText(), "4");
    EXPECT_EQ(s.events.Count("SetViewFromReconnectedWhileInMatch"), 1u);
    EXPECT_FALSE(s.events.Has("reconnectedWhileInAMatch"));
}

}  // namespace
}  // namespace BattleTests

namespace BattleTests {
namespace {

// Two transforms share the movement: the hand itself moves in y between its three places, while
// its parent sways in x. That lets the sway run without disturbing the height.
TEST(HandAnimator, MovesBetweenItsPlacesAndSwaysUntilItGoesToTheCentre) {
    BattleRig r;
    HandAnimator& hand = *r.view->opponentHand;
    Engine::Transform& slide = *hand.GetTransform().Parent();
    const float defX = hand.DefX();
    hand.ResetOutOfScreen();
    r.loop.Step(0.5);
    EXPECT_NEAR(hand.GetTransform().LocalPosition().y, hand.localPosOutOfScreen.y, 0.5f);
    hand.GoToStart(3);
    EXPECT_TRUE(hand.prepHandObject->ActiveSelf());
    EXPECT_FALSE(hand.normalHandObject->ActiveSelf());
    EXPECT_EQ(hand.prepHand->GetSprite(), r.sprites->GetHand(Korvane::Entity::Gameplay::MoveType::Na, 3));
    r.loop.Step(0.3);
    EXPECT_NEAR(hand.GetTransform().LocalPosition().y, hand.localPosStart.y, 0.5f);

    hand.StartSlide();
    // One sway takes four seconds: two to the far end, SwayDistance to the left of defX, and two
    // back.
    r.loop.Step(2);
    EXPECT_NEAR(slide.LocalPosition().x, defX - HandAnimator::SwayDistance, 0.5f);
    r.loop.Step(2);
    EXPECT_NEAR(slide.LocalPosition().x, defX, 0.5f);
    r.loop.Step(1);  // swaying on
    EXPECT_LT(slide.LocalPosition().x, defX - 1);

    // The hand to reveal is set before the move to the centre, since GoToCenter swaps the prepared
    // hand for the normal one that carries this sprite.
    hand.ChangeHand(Korvane::Entity::Gameplay::MoveType::Paper, 3);
    hand.GoToCenter();
    EXPECT_FALSE(hand.Animating());
    EXPECT_TRUE(hand.normalHandObject->ActiveSelf());
    EXPECT_EQ(hand.normalHand->GetSprite(), r.sprites->GetHand(Korvane::Entity::Gameplay::MoveType::Paper, 3));
    r.loop.Step(0.3);
    EXPECT_NEAR(hand.GetTransform().LocalPosition().y, hand.localPosEnd.y, 0.5f);
    // The sway was stopped off its rest position, so the parent has to be brought back to defX
    // along with the move.
    EXPECT_NEAR(slide.LocalPosition().x, defX, 0.5f);
    // A sway still running would have carried the parent away from defX by now.
    r.loop.Step(3);
    EXPECT_NEAR(slide.LocalPosition().x, defX, 0.5f);
}

// The opponent's move is hidden from the developer text until the result brings it; before that
// the text reads N/A.
TEST(OpponentAndDeveloperScreens, TheOpponentFadesWithTheBattleAndTheDeveloperScreenNamesBothMoves) {
    BattleRig r;
    auto& panel = *r.view->opponentDisplayer->panel;
    Side opponent;
    r.Found(Side{}, opponent);
    EXPECT_EQ(r.developer->playerText->GetText(), "username: Lena\n Move:N/A");
    r.loop.Step(0.2);
    EXPECT_NEAR(panel.Alpha(), 1, 1e-3);
    r.loop.Step(8.5);
    Side local;
    local.move = "Rock";
    opponent.move = "Scissors";
    r.Result(Won, local, opponent);
    EXPECT_EQ(r.developer->opponentText->GetText(), "username: Opal\n Move:Scissors");
    // The panel stays for 3.5 s after the result and then needs at most 0.2 s to fade out.
    r.loop.Step(3.5 + 0.2);
    EXPECT_NEAR(panel.Alpha(), 0, 1e-3);
    // Its buttons set the move to send.
    r.Found();
    r.developer->paperButton->Press();
    // Long enough for the countdown to end and the move to go out, so the last argument is from
    // this battle and carries the button's choice.
    r.loop.Step(8);
    EXPECT_NE(r.LastArgument("move").find("\"Paper\""), std::string::npos) << r.LastArgument("move");
}

}  // namespace
}  // namespace BattleTests
