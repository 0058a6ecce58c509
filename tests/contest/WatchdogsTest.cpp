// The battle watchdogs: waiting for an opponent, inactivity and a battle resolved too early.
#include <gtest/gtest.h>

#include "contest/interactor/CheckIfGameIsValidWhileWaitingForOpponent.h"
#include "contest/interactor/DetectGameInactivity.h"
#include "contest/interactor/DetectPrematureMatchResolved.h"
#include "contest/interactor/IShowStatus.h"
#include "engine/core/Subject.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using Info = FakeGameStatusGateway::Info;
using MS::GameStatus;
using MS::PlayerStatus;

// Both ways of showing emit the same signal and the bool is ignored, so a watchdog under test sees
// just "shown" and "hidden". HideAfterSeconds emits nothing; a test that needs the hide must call
// Hide itself.
class FakeStatus final : public Korvane::Interactor::Game::IShowStatus {
public:
    void ShowFindingOpponent(bool) override { shown.OnNext({}); }
    void ShowOpponentInactive() override { shown.OnNext({}); }
    void Hide() override { hidden.OnNext({}); }
    void HideAfterSeconds(float) override {}
    const Engine::Observable<Engine::Unit>& OnHidden() const override { return hidden; }
    const Engine::Observable<Engine::Unit>& OnShown() const override { return shown; }
    Engine::Subject<Engine::Unit> shown;
    Engine::Subject<Engine::Unit> hidden;
};

class WaitingForOpponent : public ::testing::Test {
protected:
    WaitingForOpponent() {
        rig.active.SetActiveGame(TestContest(rig.loop.Clock()));
        watchdog.Setup(rig.getGameStatus, status, rig.recover, rig.active, rig.dialog, rig.loop.Loop().GetScheduler());
        watchdog.Initialize();
    }
    ~WaitingForOpponent() override { watchdog.Dispose(); }
    // Gives the lobby and the match query the same answer, so the outcome does not depend on which
    // of them is asked.
    void Answer(GameStatus game, bool joinable) {
        Info info;
        info.GameStatus = game;
        info.IsContestJoinable = joinable;
        rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(info)};
        rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
    }

    HubRig rig;
    TestSupport::LogCapture log;
    FakeStatus status;
    Korvane::Interactor::Game::CheckIfGameIsValidWhileWaitingForOpponent watchdog;
};

TEST_F(WaitingForOpponent, TheCheckRuns7SecondsAfterTheLastShowingAndAHideCancelsIt) {
    Answer(GameStatus::Started, true);
    status.ShowFindingOpponent(true);
    rig.loop.Step(5);
    status.ShowOpponentInactive();  // shown again: the wait starts over
    // This is 11.9 s after the first showing but 6.9 s after the second. A wait that had not been
    // restarted would have queried by now.
    rig.loop.Step(6.9);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 0);
    rig.loop.Step(0.2);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 1);
    EXPECT_TRUE(log.Contains("In Finding opponent more than 7 seconds"));
    rig.loop.Step(20);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 1);  // once per showing

    status.ShowOpponentInactive();
    // The hide comes 4 s into the wait, and the 10 s after it go well past the 7 s mark, so a
    // check that was still pending would show up as a second query.
    rig.loop.Step(4);
    status.Hide();
    rig.loop.Step(10);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 1);
    EXPECT_TRUE(rig.dialog.shown.empty());

    rig.active.SetActiveGame(std::nullopt);  // no contest: nothing to check
    status.ShowFindingOpponent(false);
    rig.loop.Step(8);
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 1);
}

// An answer that is no longer joinable leads to "Error 57" with the status name, and a server
// error to "Error 239" with its text. A request timeout opens no dialog, so a slow connection
// alone does not push the player to reboot.
TEST_F(WaitingForOpponent, AContestNoLongerJoinableOrAServerErrorOffersAReboot) {
    struct Case {
        const char* name;
        std::optional<GameStatus> game;  // none: the query fails with `error`
        bool joinable;
        std::optional<std::string> error;
        std::optional<std::string> title;
        std::string message;
    };
    const Case cases[] = {
        {"finished", GameStatus::Finished, false, std::nullopt, "Error 57", "Error verifying player status: Finished"},
        {"not started", GameStatus::NotStarted, false, std::nullopt, "Error 57", "Error verifying player status: NotStarted"},
        {"still joinable", GameStatus::Started, true, std::nullopt, std::nullopt, ""},
        {"server error", std::nullopt, false, "Game not found", "Error 239", "Error verifying player error: Game not found"},
        {"timeout", std::nullopt, false, "Request Timeout", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HubRig local;
        FakeStatus bar;
        Korvane::Interactor::Game::CheckIfGameIsValidWhileWaitingForOpponent check;
        local.active.SetActiveGame(TestContest(local.loop.Clock()));
        check.Setup(local.getGameStatus, bar, local.recover, local.active, local.dialog,
                    local.loop.Loop().GetScheduler());
        check.Initialize();
        if (c.game) {
            Info info;
            info.GameStatus = *c.game;
            info.IsContestJoinable = c.joinable;
            local.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(info)};
            local.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
        } else {
            local.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Fail(c.error)};
        }
        // Stored beforehand so that the click can be seen to delete the recovery record as well as
        // to reboot.
        local.prefs.SetString("lobbyDataForRecover", "{}");
        bar.ShowFindingOpponent(true);
        // Just past the 7 s wait, so the query has been sent and answered by the time the dialog
        // is inspected.
        local.loop.Step(7.1);
        if (!c.title) {
            EXPECT_TRUE(local.dialog.shown.empty());
            EXPECT_FALSE(local.reboot.IsRebooting());
        } else {
            ASSERT_EQ(local.dialog.shown.size(), 1u);
            EXPECT_EQ(local.dialog.Last().title, *c.title);
            EXPECT_EQ(local.dialog.Last().message, c.message);
            EXPECT_EQ(local.dialog.Last().button, "Reboot");
            EXPECT_TRUE(local.dialog.Last().hideOnClick);
            EXPECT_FALSE(local.reboot.IsRebooting());  // only the button reboots
            local.dialog.Click();
            EXPECT_TRUE(local.reboot.IsRebooting());
            EXPECT_FALSE(local.prefs.HasKey("lobbyDataForRecover"));
        }
        check.Dispose();
    }
}

// Enters a contest and raises the hub connection before any battle message is pushed. Found and
// Changed use the same match id by default; passing another one makes a result that belongs to a
// different battle.
class Battles : public ::testing::Test {
protected:
    Battles() {
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
    }
    void Found(const std::string& matchId = MatchId) { rig.PushGame("MatchFound", MatchChangedJson("Not known", false, matchId)); }
    void Changed(const std::string& matchId = MatchId) {
        rig.PushGame("MatchStateChange", MatchChangedJson("Player 1 wins", false, matchId));
    }
    HubRig rig;
    TestSupport::LogCapture log;
};

// The silence limit lies between 9.9 and 10.1 s. A battle signal starts the wait or restarts it,
// and a detection ends it until something arms it again.
TEST_F(Battles, InactivityIsSignalledOncePerSilenceAndOnlyBattleSignalsArmIt) {
    Korvane::Interactor::Game::DetectGameInactivity inactivity;
    inactivity.Setup(rig.match, rig.getGameStatus, rig.bus, rig.loop.Loop().GetScheduler());
    inactivity.Initialize();
    TestSupport::StreamRecorder<Engine::Unit> detected(inactivity.OnInactivityDetected());
    rig.loop.Step(30);
    EXPECT_EQ(detected.Count(), 0u);  // nothing arms it before the first battle signal

    Found();
    rig.loop.Step(6);
    // Without this restart the silence would reach 15.9 s in the next step and be detected too
    // soon.
    Changed();  // re-arms
    rig.loop.Step(9.9);
    EXPECT_EQ(detected.Count(), 0u);
    rig.loop.Step(0.2);
    EXPECT_EQ(detected.Count(), 1u);
    EXPECT_EQ(rig.events.Count("Inactivity detected."), 1u);
    EXPECT_TRUE(log.Contains("[DetectInactivity] Inactivity detected."));
    rig.loop.Step(30);
    EXPECT_EQ(detected.Count(), 1u);  // it does not restart by itself

    // A status answer re-arms; Winner ends the tracking, and later answers no longer re-arm.
    Info info;
    info.GameStatus = GameStatus::Started;
    info.PlayerStatus = PlayerStatus::InMatch;
    rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(info)};
    rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
    // The callbacks are null, yet the answer re-arms the watchdog: it listens to the shared status
    // object, not to the caller's callbacks.
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr, nullptr);
    rig.loop.Step(10.1);
    EXPECT_EQ(detected.Count(), 2u);
    info.PlayerStatus = PlayerStatus::Winner;
    rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
    // Arms the wait so that the Winner answer has something to stop. Had the tracking gone on, the
    // 15 s below would bring a third detection; the later InMatch answer does not revive it
    // either.
    Found();
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr, nullptr);
    info.PlayerStatus = PlayerStatus::InMatch;
    rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
    rig.getGameStatus.Get(TestContest(rig.loop.Clock()), nullptr, nullptr);
    rig.loop.Step(15);
    EXPECT_EQ(detected.Count(), 2u);
    // A battle signal still arms it after the end.
    Found();
    // The new battle signal armed the wait again although Winner had ended the tracking, so a
    // following battle is still watched.
    rig.loop.Step(10.1);
    EXPECT_EQ(detected.Count(), 3u);
    inactivity.Dispose();
}

TEST_F(Battles, ABattleResolvedUnderSevenSecondsIsReportedAndAlerted) {
    Korvane::Interactor::Game::DetectPrematureMatchResolved premature;
    premature.Setup(rig.match, rig.bus, rig.loop.Loop());
    premature.Initialize();
    TestSupport::StreamRecorder<float> early(premature.OnMatchResolvedTooEarly());
    // Advances the loop frame by frame, because this detector is set up with the loop itself and
    // measures the time its frames add up to.
    auto frames = [&](double each, int count) {
        for (int i = 0; i < count; ++i) rig.loop.Frame(each);
    };
    Found();
    frames(0.5, 6);
    // Six frames of 0.5 s make 3.0 s, and this one makes 3.2 s, which is under the 7 s limit. Both
    // the elapsed-time event and the too-early event are therefore sent.
    frames(0.2, 1);  // 3.2 s of game time
    Changed();
    ASSERT_EQ(early.Count(), 1u);
    EXPECT_FLOAT_EQ(early.Last(), 3.2f);
    EXPECT_TRUE(rig.events.HasWith("MatchResolvedTimeSinceMatchFound", Korvane::Entity::Telemetry::TelemetryEventType::Ui,
                                        "parameterValue", "3.2"));
    EXPECT_TRUE(rig.events.HasWith("MatchResolvedTooEarly", Korvane::Entity::Telemetry::TelemetryEventType::Ui,
                                        "parameterValue", "3.2"));

    // 7.5 s, with time standing still while the signed-in player is away: only the elapsed-time report.
    rig.SignIn();
    Found();
    frames(0.5, 10);
    rig.loop.Loop().SetFocus(false);
    // These 10 s without focus must not count: 5 s before and 2.5 s after give 7.5 s. Counting
    // them would give 17.5 s, also above the limit, so it is the exact reported value that proves
    // the pause.
    frames(0.5, 20);
    rig.loop.Loop().SetFocus(true);
    frames(0.5, 5);
    Changed();
    EXPECT_EQ(early.Count(), 1u);
    EXPECT_TRUE(rig.events.HasWith("MatchResolvedTimeSinceMatchFound", Korvane::Entity::Telemetry::TelemetryEventType::Ui,
                                        "parameterValue", "7.5"));
    EXPECT_EQ(rig.events.Count("MatchResolvedTooEarly"), 1u);

    // A result for another battle ends the measurement without a report.
    const size_t reports = rig.events.Count("MatchResolvedTimeSinceMatchFound");
    Found();
    // Only 1 s passes, so a result with the matching id would have been reported and counted as
    // too early. The differing id drops the measurement before either event is sent.
    frames(0.5, 2);
    Changed("99999999-9999-9999-9999-999999999999");
    EXPECT_EQ(rig.events.Count("MatchResolvedTimeSinceMatchFound"), reports);
    EXPECT_TRUE(log.Contains("MatchId mismatch when comparing matchFound and matchStateChanged"));
    premature.Dispose();
}

// The text goes into telemetry, so it must use a point whatever the locale and show no float
// noise. For example, 0.1f widened to double is about 0.100000001, yet the text has to be "0.1"; a
// whole value such as 0 gets no decimals.
TEST(PrematureResolution, ElapsedTimeIsTheShortestInvariantTextOfTheFloat) {
    using Korvane::Interactor::Game::DetectPrematureMatchResolved;
    struct Case {
        float value;
        const char* text;
    };
    for (const auto& c : {Case{3.2f, "3.2"}, Case{7.5f, "7.5"}, Case{0.0f, "0"}, Case{12.25f, "12.25"},
                          Case{0.1f, "0.1"}}) {
        EXPECT_EQ(DetectPrematureMatchResolved::InvariantText(c.value), c.text);
    }
}

}  // namespace
}  // namespace HubTests
