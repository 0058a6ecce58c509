/*
 * Builds the JSON payloads for the hub tests and joins the hub gateways and the use cases around
 * them into one working graph. Both constructors end in Wire, which takes the connection factory
 * and the contest-status gateway as parameters, so the same graph runs on fakes or on real HTTP
 * and hub connections. Wire first hands the objects their collaborators and then initialises them;
 * the destructor disposes them in exactly the reverse order. The connection lookups and PushGame
 * read the fake factory, so they serve the rig made without loopback options.
 */
#include "tests/server/hubs/HubRig.h"

#include <chrono>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/core/MainLoop.h"
#include "server/entity/GameInfoEntityCodec.h"

namespace HubTests {

using nlohmann::json;

Korvane::Entity::GameInfoEntity TestContest(const Engine::IClock& clock, const std::string& id) {
    // With the clock at 12:00 the contest starts at 13:00, and its 7200-second lobby, counted back
    // from the start, has been open since 11:00.
    const auto start = Korvane::Entity::UtcNow(clock) + std::chrono::hours(1);
    json j = {{"id", id},
              {"tenantId", "korvane"},
              {"lobbyInfo", {{"id", LobbyId}, {"durationInSeconds", 7200}, {"maxPlayers", 100}}},
              {"date", Korvane::Entity::IsoDateTime::FormatUtc(start)},
              {"gameStatus", "Lobby opened"}};
    auto game = Korvane::Entity::GameInfoEntityCodec::Read(j);
    EXPECT_TRUE(game.has_value());
    // EXPECT_TRUE does not stop the test, so a failed read yields a default entity here instead of
    // dereferencing an empty optional.
    return game.value_or(Korvane::Entity::GameInfoEntity{});
}

namespace {

json Player(const std::string& id, const std::string& name, int lives, bool ask, int matches, int victories) {
    return {{"firstName", name},
            {"lastName", "Tester"},
            {"displayName", name},
            {"profilePhoto", "avatar1"},
            {"regularGameLife", lives},
            {"goldenGameLife", 1},
            {"numberOfMatchesPlayed", matches},
            {"victories", victories},
            {"isGoldenLifeRedeemed", false},
            {"needAskForRedeemGoldenLife", ask},
            {"recentMoves", {"Rock", "Paper"}},
            {"matchMove", "Scissors"},
            {"id", id},
            {"handColor", "Black"}};
}

// The opponent goes first and the local player second, so a reader has to pick its own side by id,
// not by position. With the default 3 matches and 2 victories the local counts also differ from
// the opponent's 7 and 5, which makes swapped sides visible.
json Context(const std::string& result, const std::string& matchId, bool ask, int matches, int victories) {
    return {{"gameId", ContestId},
            {"type", "Regular Match"},
            {"result", result},
            {"status", "Started"},
            {"totalPlayers", 8},
            {"playerIds", {LocalPlayerId, OpponentId}},
            {"firstPlayer", Player(OpponentId, "Opal", 2, false, 7, 5)},
            {"secondPlayer", Player(LocalPlayerId, "Lena", 1, ask, matches, victories)},
            {"id", matchId},
            {"remainingTime", "6.5"}};
}

}  // namespace

// The flag comes before the match id here and after it in MatchContextJson. A string literal in
// the flag's place would compile as true, so check the order when adding arguments.
std::string MatchChangedJson(const std::string& result, bool ask, const std::string& matchId, int matches,
                             int victories) {
    return json{{"matchContext", Context(result, matchId, ask, matches, victories)},
                {"matchId", matchId},
                {"gameId", ContestId}}
        .dump();
}

std::string MatchContextJson(const std::string& result, const std::string& matchId, bool ask, int matches,
                             int victories) {
    return Context(result, matchId, ask, matches, victories).dump();
}

std::string NotificationJson(const std::string& type, const std::string& contestId, const std::string& message,
                             bool withGame) {
    json body = {{"lobbyId", LobbyId},
                 {"gameId", contestId},
                 {"type", type},
                 {"message", message},
                 {"id", "66666666-6666-6666-6666-666666666666"}};
    // Without a game the key is left out altogether, not sent as null; the contest id then stands
    // in gameId alone.
    if (withGame) body["game"] = {{"id", contestId}, {"tenantId", "korvane"}, {"gameStatus", "Lobby opened"}};
    return json{{"notificationBody", body}}.dump();
}

HubRig::HubRig() { Wire(connections, gameStatus); }

HubRig::HubRig(const LoopbackOptions& loopback) {
    base.settings = ServerTests::TestSettings(loopback.domain);
    base.settings.endPointsUrlBase.Hub = "https://{DOMAIN}/{SERVICE-NAME}/{HUB-NAME}?tenant={TENANT-ID}";
    // The order follows the references: the connection factory uses the HTTP client, the API is
    // set up on that client and realStatus on the API, before Wire passes them on.
    realHttp = std::make_unique<Engine::HttpClient>(base.loop.Loop(), Engine::HttpClient::Options{loopback.caFile});
    realConnections = std::make_unique<Engine::HubConnectionFactory>(*realHttp, loopback.caFile, &base.loop.Loop());
    base.reboot.Setup(base.queue, *realHttp, base.platform);
    base.api.Setup(base.settings, base.reboot, base.bus, base.prefs, *realHttp);
    realStatus.Setup(base.api);
    Wire(*realConnections, realStatus);
}

// matchInfo takes match and match takes matchInfo, so some objects are handed out before their own
// Setup has run. A Setup may keep what it is given but must not count on it being ready; work that
// uses collaborators belongs in Initialize.
void HubRig::Wire(Engine::IHubConnectionFactory& factory, MS::IGameStatusServiceGateway& status) {
    Korvane::Entity::User profile;
    profile.PlayerId = LocalPlayerId;
    profile.UserId = "user-1";
    profile.DisplayName = "Lena";
    user.user = profile;

    base.api.SetAccessToken("access-token-1");
    base.api.SetAccessTokenExpireEpoch(base.NowEpoch() + 3600);

    auto& loop = base.loop.Loop();
    recover.Setup(base.prefs, base.reboot);
    login.Setup(account, user, base.api, nullptr);
    appEvents.Setup(login, base.bus, loop);
    getGameStatus.Setup(status, base.bus, loop.GetScheduler());
    matchInfo.Setup(gameHub, getGameStatus, active, user, match, base.bus, loop.GetScheduler());
    gameHub.SetupBase(recover, base.api, factory, loop);
    gameHub.Setup(appEvents, active, base.bus);
    lobby.Setup(user, gameHub, notification, base.bus);
    match.Setup(user, gameHub, notification, base.bus, &matchInfo, loop.Clock());
    notification.SetupBase(recover, base.api, factory, loop);
    notification.Setup(login, appEvents, base.bus);
    watchdog.Setup(gameHub, account, active, loop.GetScheduler());
    watchdogReports.Setup(watchdog, base.bus);
    recoverState.Setup(gameHub, match, getGameStatus, active, dialog, recover, base.bus);
    checkConnection.Setup(gameHub, notification, match, dialog, reachability);
    connectOnDash.Setup(dashboard, notification);
    filter.Setup(gameHub, notification, dashboard, active);

    // Initialise steps in binding order.
    watchdogReports.Initialize();
    matchInfo.Initialize();
    connectOnDash.Initialize();
    filter.Initialize();
    watchdog.Initialize();
    appEvents.Initialize();
    recoverState.Initialize();
    recover.Initialize();
    gameHub.Initialize();
    lobby.Initialize();
    match.Initialize();
    notification.Initialize();
    dashboard.Initialize();
    login.Initialize();
    getGameStatus.Initialize();
    checkConnection.Initialize();
}

// Disposing happens in the body, while the members still exist, so an object can still reach its
// collaborators. A step added to Wire needs its counterpart here at the mirrored place.
HubRig::~HubRig() {
    checkConnection.Dispose();
    getGameStatus.Dispose();
    login.Dispose();
    dashboard.Dispose();
    notification.Dispose();
    match.Dispose();
    lobby.Dispose();
    gameHub.Dispose();
    recover.Dispose();
    recoverState.Dispose();
    appEvents.Dispose();
    watchdog.Dispose();
    filter.Dispose();
    connectOnDash.Dispose();
    matchInfo.Dispose();
    watchdogReports.Dispose();
}

void HubRig::SignIn() { login.AutomaticLogin(nullptr, nullptr); }

namespace {
// Decides by address alone: whatever lacks this path segment counts as a notification hub.
bool IsGameHub(const TestSupport::FakeHubConnection& c) { return c.Address().find("/gameplay/") != std::string::npos; }
}  // namespace

TestSupport::FakeHubConnection& HubRig::GameHub() {
    for (auto it = connections.created.rbegin(); it != connections.created.rend(); ++it) {
        if (IsGameHub(**it)) return **it;
    }
    ADD_FAILURE() << "no game-hub connection was made";
    // A reference has to be returned, so the throw ends the test body once the failure is
    // recorded.
    throw std::runtime_error("no game-hub connection");
}

TestSupport::FakeHubConnection& HubRig::NotificationHub() {
    for (auto it = connections.created.rbegin(); it != connections.created.rend(); ++it) {
        if (!IsGameHub(**it)) return **it;
    }
    ADD_FAILURE() << "no notification-hub connection was made";
    throw std::runtime_error("no notification-hub connection");
}

size_t HubRig::GameHubCount() const {
    size_t n = 0;
    for (const auto& c : connections.created) n += IsGameHub(*c) ? 1 : 0;
    return n;
}

size_t HubRig::NotificationHubCount() const { return connections.created.size() - GameHubCount(); }

void HubRig::EnterContest() {
    // The contest must be held before connecting, because objects that react to the connection
    // read it from active.
    active.SetActiveGame(TestContest(base.loop.Clock()));
    gameHub.Connect(ContestId, false);
}

void HubRig::PushGame(const std::string& method, const std::string& argumentJson) {
    // The text becomes the content of the argument array: {"a":1} is sent as [{"a":1}], and an
    // empty string gives an invocation without arguments.
    GameHub().PushInvocation(method, "[" + argumentJson + "]");
}

}  // namespace HubTests
