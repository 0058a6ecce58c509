/*
 * Runs the private contest flow through the started app and a test server: sign in, subscribe with
 * an entry code, list, join, connect to the hub, enter the lobby and return to the dashboard.
 * Control passes from service to service as it would in the app, and the tests check the state
 * they share, which is the current tenant, the tenant history and the stored preferences. Answers
 * arrive asynchronously, so each request is followed by pumping the app until its result shows. A
 * second test covers a list request whose connection is dropped.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/prefs/IPreferences.h"
#include "home/interactor/CachePrivateTenantHistory.h"
#include "home/interactor/JoinPrivateGame.h"
#include "home/interactor/RetrieveSubscribedPrivateGames.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/interactor/ApplicationSettings.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/StreamRecorder.h"

namespace HomeTests {
namespace {

using Korvane::Interactor::Communication::RetrieveSubscribedPrivateGames;
using Korvane::Interactor::Game::JoinPrivateGame;
using Korvane::Interactor::Game::SubscribeToPrivateGame;
using Games = RetrieveSubscribedPrivateGames::Games;

// A private contest from its entry code to its lobby, on the run's real services against devserver over TLS.
class PrivateContestRoadTest : public StartUpRig {
protected:
    void StartOnDashboard() {
        // The server setting and the stored preference have to be in place before Start, because
        // the start-up run goes straight through to the dashboard.
        server.Post("/identity", {{"autoRegister", true}});
        StoreBeforeStart({{"AskedPush", "1"}});
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    }
    size_t ListRequests() { return Requests("/game-service/api/Game/getSubscribedGames"); }
    std::string PublicTenant() { return App().Get<Korvane::Interactor::ApplicationSettings>().PublicTenantId(); }
    // Asks the server, not the client, which tenant the game hub connection carries. Closed
    // connections and those without a text tenant are skipped, the last match wins, and the result
    // is empty when nothing matches.
    std::string HubTenant() {
        const auto state = server.Get("/hub/state?hub=game");
        std::string tenant;
        for (const auto& c : state["connections"]) {
            if (c.value("open", false) && c.contains("tenant") && c["tenant"].is_string()) tenant = c["tenant"];
        }
        return tenant;
    }
};

TEST_F(PrivateContestRoadTest, ASubscribedContestIsListedAndJoinedUnderItsTenantUntilTheNextDashboardSignal) {
    StartOnDashboard();
    auto& list = App().Get<RetrieveSubscribedPrivateGames>();
    // A list without a value means no answer has arrived yet; an empty list is an answer. The wait
    // is for the first, the next check for the second.
    ASSERT_TRUE(PumpUntil([&] { return list.GameList().has_value(); })) << "the dashboard-loaded signal asks";
    EXPECT_TRUE(list.GameList()->empty());
    EXPECT_EQ(ListRequests(), 1u);

    const auto added = server.Post("/private/contests", {{"tenantId", "harbour"}, {"code", "AB1Z"}, {"bots", 0}, {"status", "Lobby opened"}});
    // Created after the dashboard's own request was answered, so the count of one awaited below
    // belongs to the explicit Retrieve.
    TestSupport::StreamRecorder<Games> retrieved(list.OnRetrieved());
    std::optional<SubscribeToPrivateGame::SubscribeResult> result;
    App().Get<SubscribeToPrivateGame>().Subscribe("AB1Z", [&](const auto& r) { result = r; });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));
    ASSERT_TRUE(result->IsSuccess);
    list.Retrieve();
    ASSERT_TRUE(PumpUntil([&] { return retrieved.Count() == 1; }));
    ASSERT_EQ(retrieved.Last().size(), 1u);
    const auto game = retrieved.Last()[0];
    EXPECT_EQ(game.Id().ToString(), added["gameId"].get<std::string>());
    EXPECT_EQ(game.TenantId(), "harbour");

    // The join switches the tenant, records it and the lobby is joined under it.
    App().Get<JoinPrivateGame>().Join(game);
    auto& api = App().Get<Korvane::Gateway::ApiCaller>();
    // Nothing is pumped between Join and these checks, so the tenant, the history and the
    // preferences must all be written before Join returns.
    EXPECT_EQ(api.GetCurrentTenantId(), "harbour");
    auto& history = App().Get<Korvane::Interactor::Game::CachePrivateTenantHistory>();
    ASSERT_EQ(history.GetRecentTenantHistory().tenantHistory.size(), 1u);
    EXPECT_EQ(history.GetRecentTenantHistory().tenantHistory[0].tenantId, "harbour");
    auto& preferences = App().Get<Engine::IPreferences>();
    EXPECT_EQ(preferences.GetInt(JoinPrivateGame::IsInPrivateGameKey), 1);
    EXPECT_EQ(preferences.GetString(JoinPrivateGame::LastPrivateGameTenantIdKey), "harbour");
    auto& join = App().Get<JoinPrivateGame>();
    EXPECT_TRUE(join.WasInAPrivateGame());
    EXPECT_EQ(join.LastGameTenantId(), "harbour");

    using Lobby = Korvane::Interactor::Communication::MicroServices::ILobbyServiceGateway;
    auto& hub = App().Get<Korvane::Gateway::Communication::MicroServices::GameHubGateway>();
    auto& lobby = App().Get<Lobby>();
    // The recorders are attached before Connect and JoinLobby so that no early signal is missed.
    TestSupport::StreamRecorder<uint32_t> connected(hub.OnConnected());
    TestSupport::StreamRecorder<Lobby::JoinedLobbyData> joined(lobby.OnLobbyJoined());
    TestSupport::StreamRecorder<std::string> refused(lobby.OnErrorReceived());
    hub.Connect(game.Id().ToString(), false);
    ASSERT_TRUE(PumpUntil([&] { return connected.Count() > 0; })) << logs.AllText();
    // The client's own tenant was checked above; this confirms that the connection reached the
    // server under it.
    EXPECT_EQ(HubTenant(), "harbour");
    lobby.JoinLobby(game, false);
    // Waiting for either outcome ends the wait at once on a refusal, and the two counts below then
    // tell which one came.
    ASSERT_TRUE(PumpUntil([&] { return joined.Count() > 0 || refused.Count() > 0; })) << logs.AllText();
    EXPECT_EQ(joined.Count(), 1u);
    EXPECT_EQ(refused.Count(), 0u);

    // Back on the dashboard the public tenant returns before anything else asks.
    const size_t before = ListRequests();
    App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();
    // Checked without pumping, so the public tenant must be back by the time the signal returns.
    // The new list request is awaited only afterwards.
    EXPECT_EQ(api.GetCurrentTenantId(), PublicTenant());
    ASSERT_TRUE(PumpUntil([&] { return ListRequests() > before; }));

    // Before a public join the dashboard forgets the private one.
    join.ResetDataForRecovery();
    EXPECT_FALSE(join.WasInAPrivateGame());
    EXPECT_EQ(join.LastGameTenantId(), "");
    // The fallback of 5 tells a stored 0 from a missing key: had the key been deleted, this would
    // read 5.
    EXPECT_EQ(preferences.GetInt(JoinPrivateGame::IsInPrivateGameKey, 5), 0);
}

TEST_F(PrivateContestRoadTest, AFailedAnswerKeepsTheLastListAndEmitsNothing) {
    StartOnDashboard();
    auto& list = App().Get<RetrieveSubscribedPrivateGames>();
    ASSERT_TRUE(PumpUntil([&] { return list.GameList().has_value(); }));
    server.Post("/private/contests", {{"tenantId", "harbour"}, {"code", "AB1Z"}});
    std::optional<SubscribeToPrivateGame::SubscribeResult> result;
    App().Get<SubscribeToPrivateGame>().Subscribe("AB1Z", [&](const auto& r) { result = r; });
    ASSERT_TRUE(PumpUntil([&] { return result.has_value(); }));

    TestSupport::StreamRecorder<Games> retrieved(list.OnRetrieved());
    list.Retrieve();
    ASSERT_TRUE(PumpUntil([&] { return retrieved.Count() == 1; }));
    // One contest in the list gives the failure below something to lose; with an empty list,
    // keeping and clearing would look the same.
    ASSERT_EQ(list.GameList()->size(), 1u);
    Settle();

    // Until removed: the HTTP library sends again when a reused connection was closed under it.
    const int dropped = server.Post("/script", {{"path", "/game-service/api/Game/getSubscribedGames"},
                                                {"action", "close"}, {"times", 0}})["id"].get<int>();
    list.Retrieve();
    // A failed request emits nothing to wait for, so the log line is the sign that the failure has
    // been handled.
    ASSERT_TRUE(PumpUntil([this] { return logs.Contains("Null list of subscribed games"); })) << logs.AllText();
    // Takes the drop rule away by the id the server returned for it, so later requests to this
    // path are answered again.
    server.Call("DELETE", "/_control/script/" + std::to_string(dropped));
    // The one emission counted here is from the successful Retrieve before the connection was
    // dropped.
    EXPECT_EQ(retrieved.Count(), 1u) << "nothing is emitted";
    ASSERT_TRUE(list.GameList().has_value());
    EXPECT_EQ(list.GameList()->size(), 1u) << "the last list stays";
}

}  // namespace
}  // namespace HomeTests
