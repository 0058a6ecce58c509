// The battle screen on the virtual clock: the countdown, the move at 8 s, the reveal and the result timers,
// the waiting state, the end of the contest, and the screen's focus correction.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "tests/contest/BattleRig.h"

namespace BattleTests {
namespace {

class BattleView : public ::testing::Test {
protected:
    // Built anew for each test, connected and with no battle yet. Tests that loop over cases make
    // a rig per case, so timers and sent messages do not carry over.
    BattleRig rig;
    // Steps the virtual clock to `t` seconds after `since`.
    void At(double since, double t) { rig.loop.Step(since + t - rig.loop.Time().GameTime()); }
};

TEST_F(BattleView, TheCountdownShowsSevenToOneThenHidesAndTheMoveGoesOutAtEightSeconds) {
    // Taken before the battle is found. Times are measured from here, so the small steps do not
    // add up to a drift.
    const double t0 = rig.loop.Time().GameTime();
    rig.Found();
    EXPECT_EQ(rig.CountdownText(), "7");
    EXPECT_TRUE(rig.view->CountdownShown());
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(rig.ButtonInteractable(i)) << i;
    // Counted beforehand, so the check below sees just the clip that this countdown adds.
    const int endClipsBefore = rig.audio.Count(rig.audioConfig->countdownEnd);

    struct Step {
        double at;
        const char* text;
        bool shown;
    };
    // The number changes exactly on the whole second: "7" at 0.99 and "6" at 1. At 7 the countdown
    // hides, so the text of the last row is not compared.
    const Step steps[] = {{0.99, "7", true}, {1, "6", true}, {2, "5", true}, {3, "4", true},
                          {4, "3", true},    {5, "2", true}, {6, "1", true}, {6.99, "1", true}, {7, "1", false}};
    for (const auto& s : steps) {
        At(t0, s.at);
        SCOPED_TRACE(s.at);
        EXPECT_EQ(rig.view->CountdownShown(), s.shown);
        if (s.shown) {
            EXPECT_EQ(rig.CountdownText(), s.text);
        }
    }
    EXPECT_EQ(rig.audio.Count(rig.audioConfig->countdownEnd), endClipsBefore + 1);

    // The number has been hidden since 7, but a hand can still be picked until the move goes out
    // at 8.
    At(t0, 7.9);
    rig.view->battleMovesDisplayer->handButtons[1]->Press();  // paper, 0.1 s before the move goes out
    rig.view->battleMovesDisplayer->handButtons[0]->Press();  // a second tap does nothing
    EXPECT_EQ(rig.Icon(1), rig.sprites->SelectedIcon(Korvane::Entity::Game::TruskHand::paper));
    EXPECT_EQ(rig.Icon(0), rig.sprites->DisabledIcon(Korvane::Entity::Game::TruskHand::rock));
    At(t0, 7.99);
    // One hundredth of a second before the limit nothing has been sent, so a tap does not send the
    // move by itself.
    EXPECT_EQ(rig.Sent("move"), 0u);
    At(t0, 8);
    ASSERT_EQ(rig.Sent("move"), 1u);
    // The quotes are part of the search, so the whole JSON value has to match.
    EXPECT_NE(rig.LastArgument("move").find("\"Paper\""), std::string::npos) << rig.LastArgument("move");
    // The picked hand keeps its selected icon once the countdown is over.
    EXPECT_EQ(rig.Icon(1), rig.sprites->SelectedIcon(Korvane::Entity::Game::TruskHand::paper));
    // Twelve more seconds without a result must not send the move again.
    At(t0, 20);
    EXPECT_EQ(rig.Sent("move"), 1u);
}

TEST_F(BattleView, WithoutATapNAGoesOutAtEightSecondsAndEveryButtonIsDisabled) {
    const double t0 = rig.loop.Time().GameTime();
    rig.Found();
    At(t0, 8);
    ASSERT_EQ(rig.Sent("move"), 1u);
    // A battle without a tap still sends a move, so the server hears from the player either way.
    EXPECT_NE(rig.LastArgument("move").find("\"N/A\""), std::string::npos) << rig.LastArgument("move");
    using Korvane::Entity::Game::TruskHand;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(rig.ButtonInteractable(i)) << i;
        // The cast relies on the hand values 0 to 2 being in the same order as the buttons.
        EXPECT_EQ(rig.Icon(i), rig.sprites->DisabledIcon(static_cast<TruskHand>(i))) << i;
    }
}

TEST_F(BattleView, AwayFromTheAppTheNumberDropsByTheSecondsComponentOnlyAndTheMoveStillGoesOutAtEight) {
    struct Case {
        double awaySeconds;
        const char* shownOnReturn;
        const char* shownAtThree;  // the next tick
    };
    // Two seconds in, the number is 5. Three seconds away leave 5 - 3 = 2, and the next tick shows
    // 1. For 65 seconds only the 5 beyond the full minute counts, so 5 - 5 leaves nothing to show.
    const Case cases[] = {{3, "2", "1"}, {65, "", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.awaySeconds);
        BattleRig r;
        const double t0 = r.loop.Time().GameTime();
        r.Found();
        r.loop.Step(2);
        ASSERT_EQ(r.CountdownText(), "5");
        r.view->OnAppLostFocus();
        r.view->OnAppLostFocus();  // minimising raises it twice: the first one counts
        // Moves the clock without running the loop, so game time stands still while the app is
        // away. That is why the move is still due at t0 + 8.
        r.loop.Clock().Advance(c.awaySeconds);
        r.view->OnAppGainedFocus();
        r.view->OnAppGainedFocus();
        EXPECT_EQ(r.CountdownText(), c.shownOnReturn);
        r.loop.Step(t0 + 3 - r.loop.Time().GameTime());
        // An empty text in the table means that no number is expected.
        if (*c.shownAtThree) {
            EXPECT_EQ(r.CountdownText(), c.shownAtThree);
        } else {
            // Either a hidden countdown or an empty text is accepted.
            EXPECT_FALSE(r.view->CountdownShown() && !r.CountdownText().empty());
        }
        r.loop.Step(t0 + 7.99 - r.loop.Time().GameTime());
        EXPECT_EQ(r.Sent("move"), 0u);
        r.loop.Step(0.01);
        EXPECT_EQ(r.Sent("move"), 1u);
    }
}

TEST_F(BattleView, TheResultRevealsBannerThenWaitsAndAsksForTheNextBattleAtFourSeconds) {
    struct Case {
        const char* name;
        const char* result;
        const char* type;
        bool ask;
        bool waiting;   // "Finding Opponent" at r + 4
        bool next;      // "nextMatch" at r + 4
    };
    // The moves stay Rock against Scissors in all three cases, even in the lost one, so the banner
    // is seen to follow the result text and not the hands.
    const Case cases[] = {
        {"won regular", Won, "Regular Match", false, true, true},
        {"final battle: no waiting", Won, "Final Match", false, false, true},
        {"extra life to decide: no nextMatch", Lost, "Regular Match", true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleRig r;
        r.Found();
        r.loop.Step(8.5);
        Side local;
        local.move = "Rock";
        local.ask = c.ask;
        local.matches = 1;
        Side opponent;
        opponent.move = "Scissors";
        // The result timers start at the result and not at the start of the battle, so later times
        // are counted from here.
        const double res = r.loop.Time().GameTime();
        r.Result(c.result, local, opponent, HubTests::MatchId, c.type);
        EXPECT_FALSE(r.view->CountdownShown());
        Engine::CanvasGroup* banner = std::string(c.result) == Won ? r.view->victoryText : r.view->loseText;
        r.loop.Step(0.3);
        EXPECT_NEAR(banner->Alpha(), 1, 1e-3);
        // Just before four seconds neither the waiting bar nor the request may have come; the next
        // step of 0.01 brings what the case expects.
        r.loop.Step(res + 3.99 - r.loop.Time().GameTime());
        EXPECT_FALSE(r.statusBar->IsShown());
        EXPECT_EQ(r.Sent("nextMatch"), 0u);
        r.loop.Step(res + 4.0 - r.loop.Time().GameTime());
        EXPECT_NEAR(banner->Alpha(), 0, 1e-3);
        EXPECT_EQ(r.statusBar->IsShown(), c.waiting);
        if (c.waiting) {
            EXPECT_EQ(r.StatusText(), "Finding Opponent");
        }
        EXPECT_EQ(r.Sent("nextMatch"), c.next ? 1u : 0u);
        // Ten seconds more show that the request is not repeated, and that an undecided extra life
        // keeps holding it back.
        r.loop.Step(10);
        EXPECT_EQ(r.Sent("nextMatch"), c.next ? 1u : 0u);
    }
}

TEST_F(BattleView, AnInactiveOpponentShowsForFourSecondsAndTheBarEndsOnFindingOpponent) {
    rig.Found();
    rig.loop.Step(8.5);
    Side local;
    local.move = "Paper";
    const double res = rig.loop.Time().GameTime();
    // The default Side has "N/A" as its move, which marks the opponent as inactive.
    rig.Result(Won, local, Side{});
    rig.loop.Step(0.5);
    EXPECT_TRUE(rig.statusBar->IsShown());
    EXPECT_EQ(rig.StatusText(), "Opponent Inactive");
    rig.loop.Step(res + 4.0 - rig.loop.Time().GameTime());
    // One second past the change, so the check sees the text the bar comes to rest on.
    rig.loop.Step(1);
    EXPECT_TRUE(rig.statusBar->IsShown());
    EXPECT_EQ(rig.StatusText(), "Finding Opponent");
}

TEST_F(BattleView, ANewBattleDuringTheResultWaitCancelsItsTimersAndStartsAtSeven) {
    rig.Found();
    rig.loop.Step(8.5);
    Side local;
    local.move = "Rock";
    Side opponent;
    opponent.move = "Paper";
    rig.Result(Lost, local, opponent);
    rig.loop.Step(2);
    const double t1 = rig.loop.Time().GameTime();
    // Differs from the default id, so the screen takes it as a new battle.
    const std::string second = "77777777-7777-7777-7777-777777777777";
    rig.Found(Side{}, Side{}, second);
    EXPECT_EQ(rig.CountdownText(), "7");
    // Two seconds before and three now make five since the old result, so its four-second timer
    // would have fired by this point.
    rig.loop.Step(3);  // past the old battle's r + 4
    EXPECT_EQ(rig.Sent("nextMatch"), 0u);
    EXPECT_FALSE(rig.statusBar->IsShown());
    EXPECT_TRUE(rig.ButtonInteractable(0));
    rig.loop.Step(t1 + 8 - rig.loop.Time().GameTime());
    // One move per battle: the first went out before its result, the second eight seconds after
    // t1.
    EXPECT_EQ(rig.Sent("move"), 2u);
}

TEST_F(BattleView, GameOverTwoSecondsAfterAResultEndsTheContestWithoutNextMatch) {
    rig.Found();
    rig.loop.Step(8.5);
    Side local;
    local.move = "Rock";
    // With no regular and no golden life left, the player is out of the contest.
    local.lives = 0;
    local.golden = 0;
    Side opponent;
    opponent.move = "Paper";
    rig.Result(Lost, local, opponent);
    // Inside the four-second wait, so the request for the next battle is still pending when the
    // contest ends.
    rig.loop.Step(2);
    // Checked first, so that the empty value below is known to come from the end signal.
    ASSERT_TRUE(rig.active.Game().has_value());
    rig.GameOver();
    EXPECT_TRUE(rig.view->IsFullGameFinished());
    EXPECT_FALSE(rig.active.Game().has_value());
    EXPECT_GE(rig.GameHub().startCloseCalls, 1);
    EXPECT_TRUE(rig.events.Has("OnShowEliminated"));
    // Seven seconds after the result in total, well past the moment at which "nextMatch" would
    // have gone out.
    rig.loop.Step(5);
    EXPECT_EQ(rig.Sent("nextMatch"), 0u);
}

TEST_F(BattleView, APlayerFoundOutLocallyEndsTheRecoveryRecordsOneSecondLaterAndWaitsForTheServer) {
    using Korvane::Interactor::RecoverLobbyOrGameState;
    // The content does not matter here, as the test only asks whether the key exists.
    rig.prefs.SetString(RecoverLobbyOrGameState::GameStartedDataForRecoverKey, "{}");
    rig.Found();
    rig.loop.Step(8.5);
    Side local;
    local.move = "Rock";
    local.lives = 0;
    local.golden = 0;
    Side opponent;
    opponent.move = "Paper";
    rig.Result(Lost, local, opponent);
    // The two steps bracket the one-second delay: the record is still there at 0.99 and gone at
    // 1.01.
    rig.loop.Step(0.99);
    EXPECT_TRUE(rig.prefs.HasKey(RecoverLobbyOrGameState::GameStartedDataForRecoverKey));
    rig.loop.Step(0.02);
    EXPECT_FALSE(rig.prefs.HasKey(RecoverLobbyOrGameState::GameStartedDataForRecoverKey));
    // The screen itself waits for the server's end signal.
    EXPECT_FALSE(rig.view->IsFullGameFinished());
    // Finding out locally clears the saved record but leaves the active contest alone, so a
    // GameOver can still end it.
    EXPECT_TRUE(rig.active.Game().has_value());
}

TEST_F(BattleView, AResultNotKnownAfterAMoveIsALossWithTheServerErrorToast) {
    rig.Found();
    rig.loop.Step(8.5);
    Side local;
    // A real move is reported, yet the result names no winner. The screen settles this as a defeat
    // instead of leaving the battle open.
    local.move = "Rock";
    rig.Result("Not known", local, Side{});
    rig.loop.Step(0.3);
    EXPECT_NEAR(rig.view->loseText->Alpha(), 1, 1e-3);
    // Stops the test when no toast was shown, because the next lines read the first entry.
    ASSERT_EQ(rig.toast.shown.size(), 1u);
    EXPECT_TRUE(rig.toast.shown[0].serverError);
    EXPECT_EQ(rig.toast.shown[0].message, std::optional<std::string>("Error 48"));
    EXPECT_TRUE(rig.events.Has("MatchResultNotKnown"));
}

}  // namespace
}  // namespace BattleTests
