// A private contest's lobby against the loopback server over TLS: the game hub takes the join only from a
// connection under the contest's own tenant.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/entity/GameInfoEntityCodec.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using nlohmann::json;
using TestSupport::StreamRecorder;

TEST(PrivateTenantLobbyTest, TheLobbyIsJoinedUnderTheContestsTenantOnly) {
    auto& server = TestSupport::DevServer::Shared();
    KORVANE_REQUIRE_DEVSERVER(server);
    TestSupport::LogCapture log;
    struct Case {
        const char* tenant;
        bool joined;
    };
    // The contest belongs to harbour in both cases. Just the tenant of the connection changes, so
    // it alone decides between a refusal and a join.
    for (const Case& c : {Case{"korvane", false}, Case{"harbour", true}}) {
        SCOPED_TRACE(c.tenant);
        // The server is shared, so contests and connections from the previous case have to go
        // before the new ones are added.
        server.Reset();
        HubRig rig(HubRig::LoopbackOptions{"127.0.0.1:" + std::to_string(server.Port()), server.CaFile()});
        const json token = server.Post("/game/token", {{"deviceId", "device-of-the-tenant-test"},
                                                       {"claims", {{"zelk.claim.profile.user.playerId", LocalPlayerId}}}});
        ASSERT_TRUE(token.contains("accessToken")) << token.dump();
        rig.api.SetAccessToken(token["accessToken"].get<std::string>());
        // The token is marked as valid for another 3600 seconds, one hour from the rig's clock.
        rig.api.SetAccessTokenExpireEpoch(rig.NowEpoch() + 3600);
        const json added = server.Post("/private/contests",
                                       {{"tenantId", "harbour"}, {"code", "AB1Z"}, {"status", "Lobby opened"}, {"bots", 0}});
        auto game = Korvane::Entity::GameInfoEntityCodec::Read(added["record"]);
        ASSERT_TRUE(game.has_value()) << added.dump();
        rig.active.SetActiveGame(*game);
        // The tenant is set before Connect, because the connection has to be opened under it. The
        // server's own view is checked further down.
        rig.api.SetCurrentTenantId(c.tenant);

        StreamRecorder<uint32_t> connected(rig.gameHub.OnConnected());
        StreamRecorder<MS::JoinedLobbyData> joined(rig.lobby.OnLobbyJoined());
        StreamRecorder<std::string> refused(rig.lobby.OnErrorReceived());
        rig.gameHub.Connect(game->Id().ToString(), false);
        ASSERT_TRUE(rig.PumpUntil([&] { return connected.Count() > 0; }, 5)) << log.AllText();
        const json state = server.Get("/hub/state?hub=game");
        ASSERT_FALSE(state["connections"].empty());
        EXPECT_EQ(state["connections"].back().value("tenant", ""), c.tenant) << "the connection's tenant is shown";
        rig.lobby.JoinLobby(*game, false);
        // Waiting for either outcome lets the refused case end as soon as its error arrives,
        // instead of using up the five seconds.
        ASSERT_TRUE(rig.PumpUntil([&] { return joined.Count() + refused.Count() > 0; }, 5)) << log.AllText();
        EXPECT_EQ(joined.Count(), c.joined ? 1u : 0u);
        EXPECT_EQ(refused.Count(), c.joined ? 0u : 1u);
        rig.gameHub.CloseConnection();
        // Closing takes time, so the loop is pumped until the hub is gone or closed, for two
        // seconds at most.
        rig.PumpUntil([&] { return !rig.gameHub.Hub() || rig.gameHub.Hub()->State() == Engine::HubConnectionState::Closed; }, 2);
        // The condition is false on purpose: the loop runs for the full 0.05 seconds, so late
        // callbacks can finish while the rig still exists.
        rig.PumpUntil([] { return false; }, 0.05);
    }
}

}  // namespace
}  // namespace HubTests
