// The hub gateways and the connection watch against the loopback server over TLS: a lobby join and a battle, a
// game hub dropped during a battle, a battle resolved while away, the connection dialog, the notification filter,
// slow connection, refused negotiation and malformed payloads.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "server/delivery/ConnectionLostView.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using nlohmann::json;
using TestSupport::StreamRecorder;

constexpr const char* DeviceId = "device-of-the-hub-tests";

// Gives each test a freshly reset server and a new rig on it. The client moves on only while Pump
// runs frames, whereas server() calls act at once, so a test can change the server's state between
// two frames without the client noticing.
class HubsDevServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
        rig = std::make_unique<HubRig>(
            HubRig::LoopbackOptions{"127.0.0.1:" + std::to_string(server().Port()), server().CaFile()});
        // The token carries the same player id that HubRig::Wire gives the signed-in user, so both
        // sides mean the same player.
        json token = server().Post("/game/token", {{"deviceId", DeviceId},
                                                    {"claims", {{"zelk.claim.profile.user.playerId", LocalPlayerId}}}});
        ASSERT_TRUE(token.contains("accessToken")) << token.dump();
        accessToken = token["accessToken"];
        rig->base.api.SetAccessToken(accessToken);
        rig->base.api.SetAccessTokenExpireEpoch(rig->base.NowEpoch() + 3600);
        rig->base.api.SetCurrentTenantId("korvane");
        // Server pings often enough for virtual time that runs faster than real time.
        server().Post("/hub/config", {{"hub", "game"}, {"keepAliveMs", 100}});
        // At a speed of 10, a ping every 100 ms arrives about once per second of virtual time,
        // well inside the 15 seconds of silence after which the client gives up the connection.
        server().Post("/hub/config", {{"hub", "notification"}, {"keepAliveMs", 100}});
    }

    void TearDown() override {
        // SetUp can end before the rig exists, and GoogleTest still runs TearDown then.
        if (rig) {
            rig->gameHub.CloseConnection();
            rig->notification.CloseConnection();
            // Let both close handshakes finish, so no socket outlives the loop that serves it.
            auto closed = [](const auto& gateway) {
                // A gateway that never connected has no hub and counts as closed.
                return !gateway.Hub() || gateway.Hub()->State() == Engine::HubConnectionState::Closed;
            };
            Pump([&] { return closed(rig->gameHub) && closed(rig->notification); }, 2);
            // The condition cannot hold, so this simply runs frames for another 50 ms; the same
            // form serves as a timed wait in the tests.
            Pump([] { return false; }, 0.05);
        }
        rig.reset();
    }

    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    // Frames until done() holds, for at most `seconds` of real time; virtual time runs `speed` times as fast.
    bool Pump(const std::function<bool()>& done, double seconds = 5, double speed = 1) {
        // The limit counts real time, and done() is tested first, so a condition that already
        // holds returns true without a frame. Time spent inside done(), such as a request to the
        // server, goes into the next frame's length.
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            auto now = std::chrono::steady_clock::now();
            // A pass that took 2 ms advances the game by 20 ms at speed 10, so 0.4 real seconds
            // cover about 4 seconds of game time.
            rig->base.loop.Frame(std::chrono::duration<double>(now - last).count() * speed);
            last = now;
        }
        return true;
    }

    // A contest on the server and the same contest held by the client.
    void Contest(json spec) {
        // Overwrites the ids in the spec, so the server's contest is the one TestContest describes
        // to the client.
        spec["gameId"] = ContestId;
        spec["lobbyId"] = LobbyId;
        json state = server().Post("/game/contest", spec);
        ASSERT_EQ(state.value("gameId", ""), ContestId) << state.dump();
        rig->active.SetActiveGame(TestContest(rig->base.loop.Clock()));
    }

    void ConnectGameHub() {
        // Recording starts before Connect, so the signal cannot slip by. A failed ASSERT in a
        // helper leaves just the helper, and the test body goes on.
        StreamRecorder<uint32_t> connected(rig->gameHub.OnConnected());
        rig->gameHub.Connect(ContestId, false);
        ASSERT_TRUE(Pump([&] { return connected.Count() > 0; })) << "the game hub did not connect";
    }

    // Needs a held contest and a connected game hub: the join reads active.Game(), which is
    // dereferenced unchecked. The start is posted only after the join is confirmed, so the player
    // is in the lobby when the contest begins.
    void JoinAndStart() {
        StreamRecorder<MS::JoinedLobbyData> joined(rig->lobby.OnLobbyJoined());
        StreamRecorder<MS::MatchContextData> found(rig->match.OnMatchFound());
        rig->lobby.JoinLobby(*rig->active.Game(), false);
        ASSERT_TRUE(Pump([&] { return joined.Count() > 0; })) << "no lobby joined";
        server().Post("/game/start", {{"gameId", ContestId}});
        ASSERT_TRUE(Pump([&] { return found.Count() > 0; })) << "no battle found";
    }

    json HubState(const char* hub) { return server().Get(std::string("/hub/state?hub=") + hub); }

    // Counts on the server's side what the client really sent, so repeated requests show up even
    // if no answer was handled. A missing list, or one that is not an array, counts as 0.
    size_t Invocations(const char* target) {
        size_t n = 0;
        const json state = HubState("game");
        auto list = state.find("invocations");
        if (list == state.end() || !list->is_array()) return 0;
        for (const auto& i : *list) n += i.is_object() && i.value("target", "") == target ? 1 : 0;
        return n;
    }

    std::unique_ptr<HubRig> rig;
    std::string accessToken;
};

TEST_F(HubsDevServerTest, ALobbyJoinAndABattleReachTheGatewaysInOrder) {
    TestSupport::LogCapture log;
    // With one life, a single lost battle settles the contest: Paper beats the bot's Rock and the
    // bot is out.
    Contest({{"bots", 1}, {"botMove", "Rock"}, {"botMoveDelayMs", 0}, {"lives", 1}});
    // The four signals write into one list, so their order across two gateways can be compared.
    std::vector<std::string> order;
    std::vector<Engine::Subscription> subs;
    subs.push_back(rig->lobby.OnLobbyJoined().Subscribe([&](const MS::JoinedLobbyData& lobby) {
        order.push_back("joined " + std::to_string(lobby.totalJoinedPlayers));
    }));
    subs.push_back(rig->match.OnMatchFound().Subscribe([&] { order.push_back("found"); }));
    subs.push_back(rig->match.OnMatchStateChanged().Subscribe([&](const MS::MatchContextData& c) {
        order.push_back(c.result == MS::MatchResult::PlayerWinner ? "won battle" : "other result");
    }));
    subs.push_back(rig->match.OnFullPoolGameWon().Subscribe([&](const std::string& p) { order.push_back("winner " + p); }));
    StreamRecorder<uint32_t> moveSent(rig->match.OnMoveSent());
    ConnectGameHub();
    JoinAndStart();
    // The bot's move arrives first; ours decides the battle.
    ASSERT_TRUE(Pump([&] {
        auto s = server().Get("/game/state?gameId=" + ContestId);
        // Missing keys read as null here, which counts as empty and has size 0, so an answer
        // without battles just keeps the wait going.
        return !s["battles"].empty() && s["battles"][0]["moves"].size() == 1;
    }));
    rig->match.SetMoveToSendWhenCountdownFinished(Korvane::Entity::Gameplay::MoveType::Paper);
    rig->match.SendSetMove();
    // Waits for the last expected signal, so the earlier ones are in when the list is compared.
    // The bot and the player make up the 2 in its first entry.
    ASSERT_TRUE(Pump([&] { return !order.empty() && order.back() == "winner 1st"; })) << ::testing::PrintToString(order);
    EXPECT_EQ(order, (std::vector<std::string>{"joined 2", "found", "won battle", "winner 1st"}));
    EXPECT_EQ(moveSent.Count(), 1u);
    EXPECT_EQ(rig->match.MatchesPlayed(), 1);
    EXPECT_EQ(rig->match.VictoriesHad(), 1);

    // What crossed the wire: the join under its declared member names, the move, the token in the query only.
    json state = HubState("game");
    json join;
    for (const auto& i : state["invocations"]) {
        if (i.value("target", "") == "Join") join = i["arguments"][0];
    }
    // Compares the whole object, so an additional or renamed member fails as well.
    EXPECT_EQ(join, (json{{"PlayerId", LocalPlayerId}, {"GameId", ContestId}, {"LobbyId", LobbyId}}));
    ASSERT_FALSE(state["negotiations"].empty());
    const json& negotiation = state["negotiations"][0];
    EXPECT_EQ(negotiation["query"].value("access_token", ""), accessToken);
    EXPECT_EQ(negotiation["query"].value("gameId", ""), ContestId);
    EXPECT_EQ(negotiation["query"].value("tenant", ""), "korvane");
    EXPECT_EQ(negotiation["headers"].value("x-redirect-count", ""), "0");
    EXPECT_FALSE(negotiation["headers"].contains("authorization"));
    EXPECT_EQ(server().Get("/game/state?gameId=" + ContestId)["status"], "Finished");
    // The log has been captured since before the connection was made, so this covers the whole
    // contest.
    EXPECT_FALSE(log.Contains(accessToken)) << "the access token reached the log";
    // The callbacks refer to order, a local, while the gateways live on until TearDown.
    for (auto& s : subs) s.Dispose();
}

TEST_F(HubsDevServerTest, ADroppedGameHubInABattleReconnectsAndAsksForTheBattleEverySecond) {
    // The bot does not move and the move timeout is ten minutes, so the battle stays open until
    // /game/resolve ends it.
    Contest({{"bots", 1}, {"botMove", "none"}, {"moveTimeoutMs", 600000}});
    StreamRecorder<Engine::Unit> reconnected(rig->gameHub.OnReconnected());
    StreamRecorder<MS::MatchContextData> got(rig->matchInfo.OnGet());
    ConnectGameHub();
    JoinAndStart();
    server().Post("/hub/fault", {{"hub", "game"}, {"kind", "drop"}});
    ASSERT_TRUE(Pump([&] { return reconnected.Count() > 0; })) << "no automatic reconnection";
    ASSERT_TRUE(Pump([&] { return got.Count() > 0; })) << "the running battle was not asked for";
    EXPECT_EQ(got.Last().player.id.ToString(), LocalPlayerId);
    ASSERT_TRUE(rig->match.CurrentMatchContext());
    EXPECT_EQ(rig->match.CurrentMatchContext()->matchId, got.Last().id);

    // Every second of game time the battle is asked for again, until a battle signal arrives.
    ASSERT_TRUE(Pump([&] { return Invocations("ReconnectToMatch") >= 4; }, 5, 10));
    // Created only now, so a change signalled earlier cannot end the wait below.
    StreamRecorder<MS::MatchContextData> changed(rig->match.OnMatchStateChanged());
    server().Post("/game/resolve", {{"gameId", ContestId}});
    ASSERT_TRUE(Pump([&] { return changed.Count() > 0; }));
    // Taken after the signal has arrived. At one request per second, a repeat still running would
    // add about 4 during the wait below.
    const size_t asked = Invocations("ReconnectToMatch");
    Pump([] { return false; }, 0.4, 10);  // four seconds of game time
    EXPECT_EQ(Invocations("ReconnectToMatch"), asked);
    EXPECT_FALSE(rig->matchInfo.IsRepeating());
}

TEST_F(HubsDevServerTest, ABattleResolvedWhileAwayTakesItsOwnPath) {
    Contest({{"bots", 1}, {"botMove", "Rock"}, {"botMoveDelayMs", 0}, {"lives", 3}, {"moveTimeoutMs", 600000}});
    StreamRecorder<Engine::Unit> finished(rig->matchInfo.OnGetMatchAlreadyFinished());
    StreamRecorder<MS::MatchContextData> got(rig->matchInfo.OnGet());
    ConnectGameHub();
    JoinAndStart();
    // The connection goes and the battle is decided before the client is back.
    server().Post("/hub/fault", {{"hub", "game"}, {"kind", "drop"}});
    // No frame runs between the two posts, so the client cannot reconnect before the battle is
    // decided.
    server().Post("/game/resolve", {{"gameId", ContestId}});
    ASSERT_TRUE(Pump([&] { return finished.Count() > 0; })) << "the already-resolved answer did not arrive";
    EXPECT_EQ(got.Count(), 0u);
    EXPECT_FALSE(rig->matchInfo.IsRepeating());
    EXPECT_TRUE(rig->base.events.Has("MatchAlreadyResolveForPlayer"));
}

TEST_F(HubsDevServerTest, TheConnectionDialogOpensAndClosesByItsTimingRules) {
    Engine::Screen::Reset();
    Engine::SceneManager scenes{rig->base.loop.Loop()};
    Korvane::Delivery::ConnectionLostView* view = nullptr;
    // The callback builds the view in code. LoadSceneNow comes before SignIn, so the view is
    // already set up when the hub first connects.
    scenes.Register("watch", "scenes/watch.scene", [&](Engine::Scene&) {
        Engine::GameObject& object = Engine::GameObject::Create("ConnectionLostView");
        Korvane::Delivery::Views::ViewScaffold<Korvane::Delivery::ConnectionLostView> scaffold(object, nullptr);
        view = &scaffold.GetView();
        view->noConnectionPopUp = &scaffold.Content().CreateChild("NoConnection");
        view->Setup(rig->notification, rig->gameHub, rig->login, rig->appEvents, rig->active, rig->dialog,
                    rig->base.bus, rig->watchdog, rig->base.loop.Loop());
    });
    scenes.LoadSceneNow("watch");
    // Kept for the whole test: the counts 1, 2 and 3 stand for the first connection, the silent
    // one and the one after the click.
    StreamRecorder<uint32_t> connected(rig->notification.OnConnected());
    rig->SignIn();  // connects the notification hub
    ASSERT_TRUE(Pump([&] { return connected.Count() == 1; }));

    // Within the first second after coming back to the app, a closed hub reconnects without asking.
    rig->base.loop.Loop().SetFocus(false);
    // Losing and regaining focus plays the return to the app and starts the one-second window.
    rig->base.loop.Loop().SetFocus(true);
    // allowReconnect false tells the hub connection not to reconnect by itself, so a new
    // connection has to come from the code that handles the close.
    server().Post("/hub/fault", {{"hub", "notification"}, {"kind", "close"}, {"allowReconnect", false}});
    ASSERT_TRUE(Pump([&] { return connected.Count() == 2; })) << "no silent reconnection";
    EXPECT_TRUE(rig->dialog.shown.empty());
    EXPECT_TRUE(rig->base.events.Has("autoConnectFromBackground"));

    // Later, the player is asked; "Try again" reconnects and the connection closes the dialog.
    Pump([] { return false; }, 0.3, 5);
    // The wait above covers 0.3 x 5 = 1.5 seconds of game time, which is past the window, so the
    // same close now leads to the dialog.
    server().Post("/hub/fault", {{"hub", "notification"}, {"kind", "close"}, {"allowReconnect", false}});
    ASSERT_TRUE(Pump([&] { return rig->dialog.open; })) << "no connection dialog";
    EXPECT_EQ(rig->dialog.Last().button, "Try again");
    EXPECT_TRUE(rig->dialog.Last().withSpinner);
    rig->dialog.Click();
    ASSERT_TRUE(Pump([&] { return connected.Count() == 3; })) << "Try again did not reconnect";
    EXPECT_FALSE(rig->dialog.open);
    EXPECT_TRUE(rig->base.events.Has("autoConnectInForeground"));
}

TEST_F(HubsDevServerTest, DuringAContestOnlyItsNotificationsPass) {
    Contest({{"bots", 1}});
    StreamRecorder<uint32_t> connected(rig->notification.OnConnected());
    StreamRecorder<MS::NotificationBodyData> started(rig->notification.OnGameStarted());
    StreamRecorder<std::optional<Korvane::Entity::GameInfoEntity>> opened(rig->notification.OnLobbyOpened());
    rig->SignIn();
    ASSERT_TRUE(Pump([&] { return connected.Count() > 0; }));
    ConnectGameHub();  // sets the filter to the held contest
    const std::string other = "99999999-9999-9999-9999-999999999999";
    server().Post("/notification/push", {{"type", "Lobby opened"}, {"gameId", other}});
    server().Post("/notification/push", {{"type", "Game started"}, {"gameId", ContestId}, {"game", false}});
    // The other contest's notification was pushed first to the same hub. Once the second has
    // arrived, a count of 0 means the first was filtered, not late.
    ASSERT_TRUE(Pump([&] { return started.Count() > 0; }));
    EXPECT_EQ(opened.Count(), 0u);
    EXPECT_EQ(started.Last().ContestId().ToString(), ContestId);
    // The dashboard lifts the filter.
    rig->dashboard.EventLoaded();
    server().Post("/notification/push", {{"type", "Lobby opened"}, {"gameId", other}});
    ASSERT_TRUE(Pump([&] { return opened.Count() > 0; }));
    ASSERT_TRUE(opened.Last());
    EXPECT_EQ(opened.Last()->Id().ToString(), other);
}

TEST_F(HubsDevServerTest, ASilentServerRaisesTheSlowConnectionSignalBeforeTheConnectionIsLost) {
    StreamRecorder<uint32_t> connected(rig->notification.OnConnected());
    StreamRecorder<Engine::Unit> slow(rig->notification.OnSlowConnectionDetected());
    StreamRecorder<Engine::Unit> reconnecting(rig->notification.OnReconnecting());
    rig->SignIn();
    ASSERT_TRUE(Pump([&] { return connected.Count() > 0; }));
    server().Post("/hub/fault", {{"hub", "notification"}, {"kind", "silent"}, {"on", true}});
    // Measured on the loop's clock, since game time runs ten times as fast as real time in the
    // waits that follow.
    const auto silentFrom = rig->base.loop.Clock().LocalNow();
    ASSERT_TRUE(Pump([&] { return slow.Count() > 0; }, 5, 10));
    const double at = std::chrono::duration<double>(rig->base.loop.Clock().LocalNow() - silentFrom).count();
    EXPECT_GE(at, 11.5);
    // The warning must come while the connection still counts as alive; the reconnecting signal is
    // due only at about 15 seconds.
    EXPECT_EQ(reconnecting.Count(), 0u);
    ASSERT_TRUE(Pump([&] { return reconnecting.Count() > 0; }, 5, 10)) << "15 s of silence did not lose it";
    // Lets the server speak again, so the close handshake in TearDown can be answered.
    server().Post("/hub/fault", {{"hub", "notification"}, {"kind", "silent"}, {"on", false}});
}

TEST_F(HubsDevServerTest, ARefusedNegotiationIsAnUnauthorizedErrorAndNoTokenIsLogged) {
    TestSupport::LogCapture log;
    StreamRecorder<std::string> errors(rig->notification.OnErrorReceived());
    StreamRecorder<uint32_t> disconnected(rig->notification.OnDisconnected());
    server().Post("/hub/fault", {{"hub", "notification"}, {"kind", "negotiate401"}});
    // Connects directly instead of through SignIn, which would connect the hub itself, so the
    // single expected disconnection belongs to this attempt.
    rig->notification.Connect();
    ASSERT_TRUE(Pump([&] { return errors.Count() > 0; }));
    EXPECT_NE(errors.Last().find("401"), std::string::npos) << errors.Last();
    EXPECT_EQ(disconnected.Count(), 1u);
    EXPECT_TRUE(log.Contains("Hub returned Unauthorized."));
    EXPECT_FALSE(log.Contains(accessToken));

    // Without a valid token the server itself refuses.
    rig->base.api.SetAccessToken("not-a-token");
    rig->notification.Connect();
    // The recorder still holds the first error, so the second attempt shows as a count above 1.
    ASSERT_TRUE(Pump([&] { return errors.Count() > 1; }));
    EXPECT_TRUE(log.Contains("Hub returned Unauthorized."));
    EXPECT_FALSE(log.Contains("not-a-token"));
}

TEST_F(HubsDevServerTest, MalformedHubPayloadsAreDroppedWithALogLine) {
    Contest({{"bots", 1}, {"botMove", "none"}});
    // The contest is connected to but not joined or started, so MatchFound can come from the
    // pushes below alone.
    ConnectGameHub();
    TestSupport::LogCapture log;
    StreamRecorder<MS::MatchContextData> found(rig->match.OnMatchFound());
    StreamRecorder<MS::JoinedLobbyData> updates(rig->lobby.OnLobbyUpdated());
    json valid = json::parse(MatchChangedJson());
    // Each copy breaks one thing: the players are missing, the id is no GUID, or a number is
    // replaced by an object.
    json noPlayers = valid;
    noPlayers["matchContext"].erase("firstPlayer");
    noPlayers["matchContext"].erase("secondPlayer");
    json badGuid = valid;
    badGuid["matchContext"]["id"] = "not-a-guid";
    json wrongType = valid;
    wrongType["matchContext"]["totalPlayers"] = {{"many", true}};
    for (const json& payload : {noPlayers, badGuid, wrongType}) {
        server().Post("/hub/push", {{"hub", "game"}, {"target", "MatchFound"}, {"arguments", {payload}}});
    }
    server().Post("/hub/push", {{"hub", "game"}, {"target", "NotifyLobbyStateChanged"}, {"arguments", {"garbage"}}});
    // The byte 0x1e ends a message in the SignalR protocol, so the client sees a complete message
    // that is not JSON instead of waiting for the rest.
    server().Post("/hub/raw", {{"hub", "game"}, {"text", "{not json\x1e"}});
    // Then a good one: the connection is still there and reading.
    server().Post("/hub/push", {{"hub", "game"}, {"target", "MatchFound"}, {"arguments", {valid}}});
    // Messages on one connection arrive in order, so when the good one is reported the five bad
    // ones have been handled.
    ASSERT_TRUE(Pump([&] { return found.Count() > 0; }));
    EXPECT_EQ(found.Count(), 1u);
    EXPECT_EQ(updates.Count(), 0u);
    EXPECT_TRUE(rig->gameHub.IsConnected());
    // At least one warning per bad message: 3 battles, 1 lobby update and 1 raw text make 5.
    EXPECT_GE(log.Count(Engine::LogType::Warning), 5u);
    EXPECT_TRUE(log.Contains("[Match] Dropped MatchFound"));
    EXPECT_TRUE(log.Contains("[Lobby] Dropped a lobby update"));
}

}  // namespace
}  // namespace HubTests
