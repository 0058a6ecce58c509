// What happens after the game hub connects again: the two-step status query, settling the screens, and the
// battle asked for with "ReconnectToMatch" until battles flow again.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/interactor/SetHttpTimeouts.h"
#include "server/interactor/SimulateLostInternet.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using nlohmann::json;
using TestSupport::StreamRecorder;
using Info = FakeGameStatusGateway::Info;
using MS::GameStatus;
using MS::PlayerStatus;

// The defaults describe a player in a battle of a joinable contest, so a case names just what
// differs from that.
Info Status(GameStatus game, PlayerStatus player = PlayerStatus::InMatch, bool joinable = true) {
    Info info;
    info.GameStatus = game;
    info.PlayerStatus = player;
    info.IsContestJoinable = joinable;
    return info;
}

// An empty dialogTitle means that no dialog may be shown at all. cameFromRecovery is an input put
// on the rig before the connection, while the title and rejoin are expected results.
struct ReconnectCase {
    const char* name;
    Info info;
    bool cameFromRecovery;
    std::optional<std::string> dialogTitle;
    bool rejoin;
};

TEST(RecoverStateOnConnectionLost, TheStatusAfterAConnectionSettlesTheScreens) {
    // Rejoining needs more than the recovery flag: "starting" has it and does not rejoin, and
    // neither does the waiting player whose contest is finished and not joinable. Of the three
    // cases with the flag, just the started, joinable contest leads to the rejoin signal.
    const std::vector<ReconnectCase> cases = {
        {"lobby open", Status(GameStatus::LobbyOpened), false, std::nullopt, false},
        {"starting", Status(GameStatus::Starting), true, std::nullopt, false},
        {"eliminated", Status(GameStatus::Started, PlayerStatus::GameOver), false, "You lost all your lives", false},
        {"winner", Status(GameStatus::Finished, PlayerStatus::Winner, false), false, "You Won!", false},
        {"in a battle", Status(GameStatus::Started, PlayerStatus::InMatch), false, std::nullopt, false},
        {"restored after a kill", Status(GameStatus::Started, PlayerStatus::WaitingOpponent), true, std::nullopt, true},
        {"restored but not joinable", Status(GameStatus::Finished, PlayerStatus::WaitingOpponent, false), true,
         std::nullopt, false},
    };
    for (const auto& c : cases) {
        HubRig rig;
        StreamRecorder<Engine::Unit> rejoin(rig.recoverState.OnRejoiningFromRecovery());
        rig.recover.CameFromRecoveryFromGame = c.cameFromRecovery;
        // The answers are in place before the connected event, because that event starts the
        // queries. The lobby step and the match step get the same status, so the result does not
        // depend on which of them settles it.
        rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(c.info)};
        rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(c.info)};
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
        if (c.dialogTitle) {
            ASSERT_FALSE(rig.dialog.shown.empty()) << c.name;
            // The other use case does not show dialogs: the first one shown is this one's.
            EXPECT_EQ(rig.dialog.shown.front().title, *c.dialogTitle) << c.name;
            EXPECT_EQ(rig.dialog.shown.front().button, "Ok") << c.name;
            EXPECT_TRUE(rig.dialog.shown.front().hideOnClick) << c.name;
            // The key is planted first, so its absence after the click proves that the button
            // removed the recovery data and did not just start the reboot.
            rig.prefs.SetString("lobbyDataForRecover", "{}");
            rig.dialog.shown.front().click();
            EXPECT_TRUE(rig.reboot.IsRebooting()) << c.name;
            EXPECT_FALSE(rig.prefs.HasKey("lobbyDataForRecover")) << c.name;
        } else {
            EXPECT_TRUE(rig.dialog.shown.empty()) << c.name;
        }
        EXPECT_EQ(rejoin.Count(), c.rejoin ? 1u : 0u) << c.name;
    }
}

TEST(RecoverStateOnConnectionLost, FailedStatusQueriesTellNetworkFaultsFromRefusals) {
    // An empty error stands for a failure without any text. An empty dialogMessage means that the
    // player is shown nothing.
    struct Case {
        std::optional<std::string> error;
        std::optional<std::string> dialogMessage;
        bool beforeLobbyEnd;
    };
    // The first three are treated as network faults and stay silent. An empty player status shows
    // the connection advice and also counts as a disconnection before the lobby ended, while the
    // last error shows a message with a code and raises no signal.
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt, false},
        {"Request Timeout", std::nullopt, false},
        {"HTTP Response is null", std::nullopt, false},
        {"Player status returned empty",
         "Don\u2019t worry! Make sure you have a stable internet connection when you join the next game.", true},
        {"Invalid game info when getting game status in lobby", "There was an error getting game state. Code: 27",
         false},
    };
    for (const auto& c : cases) {
        HubRig rig;
        StreamRecorder<Engine::Unit> beforeEnd(rig.recoverState.OnDisconnectBeforeLobbyEnd());
        // Both queries fail so; an empty error is retried once by the status query and then fails again.
        rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Fail(c.error)};
        rig.EnterContest();
        // The test above uses the connected event and this one the reconnected event: both start
        // the status queries.
        rig.GameHub().RaiseReconnected();
        // Two seconds leave room for the retry, so the checks below see the final failure and not
        // the first one.
        rig.loop.Step(2);
        const std::string label = c.error.value_or("(none)");
        if (c.dialogMessage) {
            ASSERT_FALSE(rig.dialog.shown.empty()) << label;
            EXPECT_EQ(rig.dialog.Last().message, *c.dialogMessage) << label;
        } else {
            EXPECT_TRUE(rig.dialog.shown.empty()) << label;
        }
        // The signal and the telemetry event belong together, so both are compared with the same
        // flag in each case.
        EXPECT_EQ(beforeEnd.Count(), c.beforeLobbyEnd ? 1u : 0u) << label;
        EXPECT_EQ(rig.events.Has("Disconnected before lobby countdown finished."), c.beforeLobbyEnd) << label;
    }
}

// ---- The battle asked for again ----

struct BattleRig : HubRig {
    // The lobby step answers that the contest has started, and the match step then reports a
    // reconnection during a battle, which leads to ReconnectToMatch. The connected event is left
    // to the tests, so that they can subscribe their recorders before the first request goes out.
    BattleRig() {
        gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(Status(GameStatus::Started))};
        gameStatus.matchAnswers = {
            FakeGameStatusGateway::Succeed(Status(GameStatus::Started, PlayerStatus::ReconnectedWhileInMatch))};
        EnterContest();
    }
    // Answered invocations stay in the list and are counted too, so a larger number means a new
    // request and not just an open one.
    size_t Requests() {
        size_t n = 0;
        for (const auto& i : GameHub().Invocations()) n += i.method == "ReconnectToMatch" ? 1 : 0;
        return n;
    }
    // The result of FindPending is used without a check, so a request has to be pending when this
    // is called.
    void AnswerLast(const std::string& reply) { GameHub().Reply(*GameHub().FindPending("ReconnectToMatch"), reply); }
    static std::string Reply(int status, const std::string& matchId = MatchId) {
        return R"({"status":)" + std::to_string(status) + R"(,"message":"m","payload":)" +
               MatchContextJson("Not known", matchId) + "}";
    }
};

TEST(BattleRecovery, AReconnectionInABattleAsksEverySecondUntilABattleSignal) {
    BattleRig rig;
    StreamRecorder<MS::MatchContextData> got(rig.matchInfo.OnGet());
    rig.GameHub().RaiseConnected();
    // The first request goes out with the connected event itself, before the loop has been
    // stepped.
    ASSERT_EQ(rig.Requests(), 1u);
    EXPECT_EQ(json::parse(rig.GameHub().Invocations().back().argument),
              (json{{"playerId", LocalPlayerId}, {"gameId", ContestId}}));
    EXPECT_TRUE(rig.events.Has("Send ReconnectToMatch signal"));
    // Status 1 delivers the battle and starts the repetition. From here each step of one second
    // adds one request, taking the count from 1 to 4.
    rig.AnswerLast(BattleRig::Reply(1));
    ASSERT_EQ(got.Count(), 1u);
    EXPECT_EQ(got.Last().player.id.ToString(), LocalPlayerId);  // seen from the local player
    EXPECT_TRUE(rig.matchInfo.IsRepeating());
    rig.loop.Step(1.0);
    EXPECT_EQ(rig.Requests(), 2u);
    rig.GameHub().Reply(*rig.GameHub().FindPending("ReconnectToMatch"), R"({"status":0,"message":"not yet"})");
    rig.loop.Step(1.0);
    EXPECT_EQ(rig.Requests(), 3u);  // another status keeps the running repetition
    rig.GameHub().ReplyError(*rig.GameHub().FindPending("ReconnectToMatch"), "HubException: busy");
    rig.loop.Step(1.0);
    EXPECT_EQ(rig.Requests(), 4u);  // so does an ordinary error
    // A battle signal ends the repetition. The three seconds that follow would otherwise have
    // added more requests, but the count stays at 4.
    rig.PushGame("MatchStateChange", MatchChangedJson());
    rig.loop.Step(3.0);
    EXPECT_EQ(rig.Requests(), 4u);
    EXPECT_FALSE(rig.matchInfo.IsRepeating());
}

TEST(BattleRecovery, TheMatchGatewayTakesTheRecoveredBattlesId) {
    BattleRig rig;
    const std::string newMatch = "abababab-abab-abab-abab-abababababab";
    // Without a battle record a new one is made from the recovered battle.
    rig.GameHub().RaiseConnected();
    rig.AnswerLast(BattleRig::Reply(1, newMatch));
    ASSERT_TRUE(rig.match.CurrentMatchContext());
    EXPECT_EQ(rig.match.CurrentMatchContext()->matchId.ToString(), newMatch);
    EXPECT_EQ(rig.match.CurrentMatchContext()->gameId.ToString(), ContestId);
    EXPECT_TRUE(rig.events.HasWith("Got current match info while reconnected to game hub in a match",
                                        TestSupport::EventRecorder::TelemetryEventType::Ui, "parameterValue", newMatch));
    // With one, only its battle id changes; the counts stay and no signal is raised.
    rig.PushGame("MatchFound", MatchChangedJson("Not known", false, MatchId, 9, 4));
    // Subscribed after the MatchFound above, so the expected zero covers the recovery alone.
    StreamRecorder<MS::MatchContextData> found(rig.match.OnMatchFound());
    rig.GameHub().RaiseReconnected();
    const std::string third = "cdcdcdcd-cdcd-cdcd-cdcd-cdcdcdcdcdcd";
    rig.AnswerLast(BattleRig::Reply(1, third));
    EXPECT_EQ(rig.match.CurrentMatchContext()->matchId.ToString(), third);
    EXPECT_EQ(rig.match.MatchesPlayed(), 9);
    EXPECT_EQ(found.Count(), 0u);
    // The move then goes out for the recovered battle.
    rig.match.SendSetMove();
    // The loop has not been stepped since the reply, so no repeated request can come after the
    // move, and the last invocation is the move itself.
    EXPECT_EQ(json::parse(rig.GameHub().Invocations().back().argument)["matchId"], third);
}

TEST(BattleRecovery, FirstRepliesAndEndsTakeTheirOwnPaths) {
    struct Case {
        const char* name;
        // Runs after the connected event, when the first ReconnectToMatch is already pending and
        // can be answered straight away.
        std::function<void(BattleRig&)> act;
        size_t got;
        size_t finished;
        bool repeating;
    };
    // Status 0 as the first answer does not start the repetition, although in the test above it
    // leaves a running one alone. The resolved error is recognised both inside a longer text and
    // by itself. Status 1 with an unreadable payload delivers nothing and repeats nothing, and
    // GameOver or Winner ends the repetition without the "already finished" signal.
    const std::vector<Case> cases = {
        {"status 0 first", [](BattleRig& r) { r.AnswerLast(R"({"status":0,"message":"no"})"); }, 0, 0, false},
        {"already resolved",
         [](BattleRig& r) {
             r.GameHub().ReplyError(*r.GameHub().FindPending("ReconnectToMatch"),
                                    "An error: MatchAlreadyResolveForPlayerException: over");
         },
         0, 1, false},
        {"resolved while repeating",
         [](BattleRig& r) {
             r.AnswerLast(BattleRig::Reply(1));
             r.loop.Step(1);
             r.GameHub().ReplyError(*r.GameHub().FindPending("ReconnectToMatch"),
                                    "MatchAlreadyResolveForPlayerException");
         },
         1, 1, false},
        {"unreadable payload", [](BattleRig& r) { r.AnswerLast(R"({"status":1,"payload":{"id":"x"}})"); }, 0, 0,
         false},
        {"eliminated while repeating",
         [](BattleRig& r) {
             r.AnswerLast(BattleRig::Reply(1));
             r.PushGame("GameOver", "{}");
         },
         1, 0, false},
        {"won while repeating",
         [](BattleRig& r) {
             r.AnswerLast(BattleRig::Reply(1));
             r.PushGame("Winner", "{}");
         },
         1, 0, false},
    };
    for (const auto& c : cases) {
        BattleRig rig;
        StreamRecorder<MS::MatchContextData> got(rig.matchInfo.OnGet());
        StreamRecorder<Engine::Unit> finished(rig.matchInfo.OnGetMatchAlreadyFinished());
        rig.GameHub().RaiseConnected();
        c.act(rig);
        EXPECT_EQ(got.Count(), c.got) << c.name;
        EXPECT_EQ(finished.Count(), c.finished) << c.name;
        EXPECT_EQ(rig.matchInfo.IsRepeating(), c.repeating) << c.name;
        if (c.finished) {
            EXPECT_TRUE(rig.events.Has("MatchAlreadyResolveForPlayer")) << c.name;
        }
        // The flag alone could be wrong, so three more seconds are run to show that no further
        // request is really sent.
        const size_t before = rig.Requests();
        rig.loop.Step(3);
        EXPECT_EQ(rig.Requests(), before) << c.name;
    }
}

TEST(BattleRecovery, NoBattleIsAskedForOutsideABattleOrInAFinishedContest) {
    // Each status misses a condition for asking: the first contest is finished, the second player
    // is waiting and not in a battle, and the third contest is still in its lobby.
    for (const Info& info : {Status(GameStatus::Finished, PlayerStatus::ReconnectedWhileInMatch),
                             Status(GameStatus::Started, PlayerStatus::WaitingOpponent),
                             Status(GameStatus::LobbyOpened)}) {
        HubRig rig;
        rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(info)};
        rig.gameStatus.matchAnswers = {FakeGameStatusGateway::Succeed(info)};
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
        EXPECT_FALSE(rig.GameHub().FindPending("ReconnectToMatch"));
    }
    // One reconnection makes two independent status queries, one per use case.
    HubRig rig;
    rig.gameStatus.lobbyAnswers = {FakeGameStatusGateway::Succeed(Status(GameStatus::LobbyOpened))};
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    // The count covers both use cases together, so a change that lets them share one query, or
    // makes either ask twice, shows up here.
    EXPECT_EQ(rig.gameStatus.lobbyQueries, 2);
}

TEST(SimulateLostInternet, ALiveBuildRefusesTheSimulation) {
    HubRig rig;
    Korvane::Interactor::SetHttpTimeouts timeouts;
    // The timeouts are set up first because the simulation is handed them in its own Setup.
    timeouts.Setup(rig.http, &rig.settings);
    Korvane::Interactor::SimulateLostInternet simulate;
    simulate.Setup(rig.http, timeouts, rig.gameHub, rig.notification);
    simulate.Initialize();
    // The contest is entered and connected so that there is a live connection whose timeout can be
    // read after the refusal.
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    TestSupport::LogCapture log;
    simulate.StartSimulatingNoConnection();
    EXPECT_TRUE(
        log.Contains("[SimulateLostInternet] Tried to simulate lost connection in live build. It will be ignored"));
    // The refusal has to be more than a log line: the simulation is not running, and the
    // connection's server timeout reads 15 afterwards.
    EXPECT_FALSE(simulate.IsSimulatingNoConnection());
    EXPECT_DOUBLE_EQ(rig.GameHub().ServerTimeout(), 15);
    simulate.StopSimulatingNoConnection();  // nothing runs: nothing to stop
    EXPECT_FALSE(log.Contains("[SimulateLostInternet] Will stop simulating no connection"));
}

}  // namespace
}  // namespace HubTests
