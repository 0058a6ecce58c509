/*
 * Tests how sign-in, tenant and game hub signals become context properties in telemetry, and how
 * device identifiers are hashed. The tests push values into subjects; properties picks up the
 * current user, contest or connection id when a signal comes, and forward passes the result to a
 * fake. That fake keeps the raw calls as well as a list in which a name registered again replaces
 * its earlier value. Call counts therefore show how often something was registered, and the list
 * shows the final state.
 */
#include <gtest/gtest.h>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/core/Subject.h"
#include "server/entity/JoinedLobbyData.h"
#include "server/entity/MatchContextData.h"
#include "telemetry/entity/TelemetryDeviceId.h"
#include "telemetry/interactor/RegisterTelemetryProperty.h"
#include "telemetry/interactor/RegisterToTelemetry.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "tests/support/FakeTelemetryFunctions.h"
#include "tests/support/FakeUserGateway.h"

namespace {

using namespace Korvane::Interactor::Tracking::Telemetry;
using Korvane::Entity::Telemetry::TelemetryDeviceId;
using Korvane::Entity::Telemetry::TelemetryEventType;
using Properties = std::vector<std::pair<std::string, std::string>>;

class ContextProperties : public ::testing::Test {
protected:
    void SetUp() override {
        properties.Inject(&loggedIn, &users, &tenantSet, &activeGame);
        // The connection id is passed as a function and not as a value, so a test can change it
        // after the set-up and the next connection signal sees the change.
        properties.InjectHubSignals(&lobbyJoined, &matchFound, &gameHubConnected,
                                    [this] { return negotiatedConnectionId; });
        // forward is connected before properties starts listening, so a property registered from
        // then on finds its way to telemetry.
        forward.Inject(properties, telemetry);
        forward.OnInjected();
        properties.OnInjected();
    }
    // Also runs after a test that has already disposed properties, so a second Dispose must be
    // harmless.
    void TearDown() override {
        properties.Dispose();
        forward.Dispose();
    }

    // The signal sources stand before properties, which is given pointers to them, so they are
    // destroyed after it.
    Engine::Subject<uint32_t> loggedIn;
    Engine::Subject<std::string> tenantSet;
    Engine::Subject<Korvane::Gateway::Communication::MicroServices::JoinedLobbyData> lobbyJoined;
    Engine::Subject<Korvane::Gateway::Communication::MicroServices::MatchContextData> matchFound;
    Engine::Subject<uint32_t> gameHubConnected;
    std::optional<std::string> negotiatedConnectionId;
    TestSupport::FakeUserGateway users;
    Korvane::Gateway::ActiveGameInfoGateway activeGame;
    TestSupport::FakeTelemetryFunctions telemetry;
    RegisterTelemetryProperty properties;
    RegisterToTelemetry forward;
};

// Two sign-ins make six calls of three properties each, but the list still has three entries, now
// with the second player's values. Calls 0 and 2 check the order within the first sign-in.
TEST_F(ContextProperties, EverySignInRegistersThePlayerAgainInOrder) {
    users.SignIn("p-1", "u-1", "First");
    loggedIn.OnNext(0);
    users.SignIn("p-2", "u-2", "Second");
    loggedIn.OnNext(0);
    EXPECT_EQ(telemetry.properties, (Properties{{"PlayerId", "p-2"}, {"UserId", "u-2"}, {"Username", "Second"}}));
    ASSERT_EQ(telemetry.calls.size(), 6u);
    EXPECT_EQ(telemetry.calls[0].texts[0], "PlayerId");
    EXPECT_EQ(telemetry.calls[2].texts[0], "Username");
}

// An empty tenant is a value and replaces acme, while nullopt registers nothing. That leaves three
// calls: acme, empty and acme again.
TEST_F(ContextProperties, TenantOnEverySettingAbsentValuesLeaveThePreviousOne) {
    tenantSet.OnNext("acme");
    tenantSet.OnNext("");
    EXPECT_EQ(telemetry.properties, (Properties{{"TenantId", ""}}));
    tenantSet.OnNext("acme");
    properties.Register("TenantId", std::nullopt);
    EXPECT_EQ(telemetry.properties, (Properties{{"TenantId", "acme"}}));
    EXPECT_EQ(telemetry.Count("RegisterAdditionalContextProperty"), 3u);
}

TEST_F(ContextProperties, HubSignalsRegisterGameMatchAndConnection) {
    properties.RegisterGameIdOfActiveGame();  // no active contest: nothing
    EXPECT_TRUE(telemetry.properties.empty());
    auto id = *Engine::Guid::Parse("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    activeGame.SetActiveGame(Korvane::Entity::GameInfoEntity(id, "", std::nullopt, {}, "", std::nullopt,
                                                             std::nullopt, std::nullopt, "", std::nullopt));
    properties.RegisterGameIdOfActiveGame();
    // The id is given as 32 bare digits here and in capitals for the game above; both are
    // registered in lower case with hyphens.
    properties.RegisterMatchId(*Engine::Guid::Parse("7c9e6679742540de944be07fc1f90ae7"));
    properties.RegisterConnectionId(std::string("conn-1"));
    // An absent id makes no call, so conn-1 stays.
    properties.RegisterConnectionId(std::nullopt);
    EXPECT_EQ(telemetry.properties, (Properties{{"GameId", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"},
                                                {"MatchId", "7c9e6679-7425-40de-944b-e07fc1f90ae7"},
                                                {"ConnectionId", "conn-1"}}));
}

// Here the properties come from the subjects, not from direct calls as in the test before. The
// lobby signal only says when to register: the value of GameId is the active contest's id.
TEST_F(ContextProperties, TheGameHubSignalsThemselvesRegisterTheirProperties) {
    auto contest = *Engine::Guid::Parse("3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    activeGame.SetActiveGame(Korvane::Entity::GameInfoEntity(contest, "", std::nullopt, {}, "", std::nullopt,
                                                             std::nullopt, std::nullopt, "", std::nullopt));
    Korvane::Gateway::Communication::MicroServices::JoinedLobbyData lobby;
    lobby.lobbyId = *Engine::Guid::Parse("11111111-2222-3333-4444-555555555555");  // never the property's value
    lobbyJoined.OnNext(lobby);
    Korvane::Gateway::Communication::MicroServices::MatchContextData match;
    match.id = *Engine::Guid::Parse("7C9E6679742540DE944BE07FC1F90AE7");
    matchFound.OnNext(match);
    gameHubConnected.OnNext(0);  // no connection id negotiated: nothing
    negotiatedConnectionId = "conn-7";
    gameHubConnected.OnNext(0);
    EXPECT_EQ(telemetry.properties, (Properties{{"GameId", "3f2504e0-4f89-11d3-9a0c-0305e82c3301"},
                                                {"MatchId", "7c9e6679-7425-40de-944b-e07fc1f90ae7"},
                                                {"ConnectionId", "conn-7"}}));
    // A later battle replaces the battle's id; the contest's stays.
    match.id = *Engine::Guid::Parse("00000000-0000-0000-0000-000000000001");
    matchFound.OnNext(match);
    // A replaced value keeps its place in the list, so MatchId is still at index 1.
    EXPECT_EQ(telemetry.properties[1].second, "00000000-0000-0000-0000-000000000001");
    // The four calls are the game, the first match, the connection and the second match; the
    // connection signal without an id adds none.
    EXPECT_EQ(telemetry.Count("RegisterAdditionalContextProperty"), 4u);
}

TEST_F(ContextProperties, NothingIsReadBackBeforeASignalAndDisposeEndsListening) {
    // Signing in changes the fake user without raising loggedIn, so nothing may be registered yet.
    users.SignIn("p", "u", "n");
    EXPECT_TRUE(telemetry.calls.empty());
    properties.Dispose();
    loggedIn.OnNext(0);
    tenantSet.OnNext("acme");
    matchFound.OnNext({});
    // An id is supplied so that the connection signal would have something to register if it were
    // still heard.
    negotiatedConnectionId = "conn-1";
    gameHubConnected.OnNext(0);
    EXPECT_TRUE(telemetry.calls.empty());
}

// The router writes to the same fake as forward, so the event and the properties can be compared
// side by side. The event carries its own UserId, u-event, while index 1 of the list, UserId after
// PlayerId, must keep u-registered.
TEST_F(ContextProperties, AnEventParameterNamedLikeAPropertyLeavesThePropertyAlone) {
    users.SignIn("p", "u-registered", "n");
    loggedIn.OnNext(0);
    Korvane::Interactor::Tracking::ReportEvent bus;
    ReportToTelemetry router;
    router.Inject(bus, telemetry);
    router.OnInjected();
    bus.Report("UserLoggedInUserId", "UserId", "u-event", TelemetryEventType::Ui);
    EXPECT_EQ(telemetry.calls.back().texts, (std::vector<std::optional<std::string>>{"UserLoggedInUserId", "UserId",
                                                                                      "u-event"}));
    EXPECT_EQ(telemetry.properties[1], (std::pair<std::string, std::string>{"UserId", "u-registered"}));
    router.Dispose();
}

// The 64 characters are the 32 bytes of a SHA-256 result in hexadecimal. The second argument is
// the key; the calls without it use a default, which has to give another hash than the key
// another-app.
TEST(TelemetryDeviceId, StableKeyedAndNeverTheIdentifier) {
    const std::string device = "a1b2c3d4e5f60718";
    auto hashed = TelemetryDeviceId::Hash(device);
    EXPECT_EQ(hashed.size(), 64u);
    EXPECT_EQ(hashed.find(device), std::string::npos);
    EXPECT_EQ(TelemetryDeviceId::Hash(device), hashed);
    EXPECT_NE(TelemetryDeviceId::Hash(device, "another-app"), hashed);
    // This identifier differs from device in its last digit alone.
    EXPECT_NE(TelemetryDeviceId::Hash("a1b2c3d4e5f60719"), hashed);
    // HMAC-SHA256 test vector (RFC 4231, case 2).
    EXPECT_EQ(TelemetryDeviceId::Hash("what do ya want for nothing?", "Jefe"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
}

}  // namespace
