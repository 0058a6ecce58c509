/*
 * Sends the private contest requests to a test server and checks both sides: the result the caller
 * gets and the request the server received. SetUp signs in and then makes a private tenant
 * current, so the tests can tell requests that follow the current tenant from those that use the
 * public one. Subscribe and List turn the callback interfaces into plain calls by pumping until
 * the answer arrives. Server scripts stand in for refusals and dropped connections that the normal
 * routes would not give.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/device/DeviceIdentifier.h"
#include "home/gateway/PrivateGamesServerGateway.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using Korvane::Interactor::Game::SubscribeToPrivateGame;
using Result = SubscribeToPrivateGame::SubscribeResult;

// The private-contest requests against devserver over TLS, signed in, while a private tenant is current.
class PrivateGamesWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so without
        // this check the code below would run without a usable server.
        if (IsSkipped() || HasFatalFailure()) return;
        server().Post("/private/config", {{"publicTenant", settings.publicTenantId}});
        gateway.Setup(api);
        subscribe.Setup(gateway);
        bool signedIn = false;
        login.Login(Engine::DeviceIdentifier(folder.Path()).Value(), "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
        // Set after the sign-in and different from the public tenant, or the header checks could
        // not tell the two apart.
        api.SetCurrentTenantId("club-tenant");
    }
    void TearDown() override {
        // Taken down in the reverse of SetUp: the subscriber uses the gateway, so it is disposed
        // first.
        subscribe.Dispose();
        gateway.Dispose();
        ServerDevServerTest::TearDown();
    }

    json AddContest(const std::string& code, json extra = json::object()) {
        // These three keys are written over whatever extra holds, so a caller can add fields but
        // cannot change the tenant, code or branch name here.
        extra["tenantId"] = "club-tenant";
        extra["code"] = code;
        extra["branchName"] = "Harbour Club";
        return server().Post("/private/contests", extra);
    }
    // A timeout is a non-fatal failure and gives an empty optional, so callers should check the
    // result before reading it.
    std::optional<Result> Subscribe(const std::string& pin) {
        std::optional<Result> out;
        subscribe.Subscribe(pin, [&](const Result& r) { out = r; });
        EXPECT_TRUE(PumpUntil([&] { return out.has_value(); }));
        return out;
    }
    Korvane::Gateway::IPrivateGamesServerGateway::GameList List() {
        // A separate flag is needed because the answer may itself be an empty optional, meaning no
        // list; waiting for a value would then never end.
        bool done = false;
        Korvane::Gateway::IPrivateGamesServerGateway::GameList out;
        gateway.RetrieveSubscribedGames([&](const auto& games) {
            out = games;
            done = true;
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return out;
    }

    TestSupport::TempFolder folder;
    Korvane::Gateway::PrivateGamesServerGateway gateway;
    SubscribeToPrivateGame subscribe;
};

TEST_F(PrivateGamesWire, EachAnswerToAnEntryCodeGivesItsCode) {
    AddContest("AB1Z");
    const std::string finished = AddContest("DONE")["gameId"];
    server().Post("/private/status", {{"gameId", finished}, {"status", "Finished"}});
    struct Case {
        const char* what;
        std::string pin;
        json script;  // a scripted answer in place of the route's, or null
        bool success;
        int code;
    };
    // The order of the cases matters: the second AB1Z gets code 1 because the first one
    // subscribed.
    const Case cases[] = {
        {"a known code", "AB1Z", nullptr, true, 0},
        {"the same code again", "AB1Z", nullptr, false, 1},
        {"an unknown code: 404", "QQQQ", nullptr, false, 2},
        {"a malformed code", "A/1", nullptr, false, 2},
        {"a finished contest", "DONE", nullptr, false, 3},
        {"an unknown reason", "XXXX", {{"status", 400}, {"body", {{"Records", nullptr}, {"Errors", {"Pin is locked"}}}}}, false, 4},
        {"a refusal without Errors", "XXXX", {{"status", 500}, {"body", {{"title", "Down"}}}}, false, 4},
        {"401 is an ordinary refusal", "XXXX", {{"status", 401}, {"body", {{"title", "Unauthorized"}}}}, false, 4},
        // Until the test ends: the HTTP library sends again when a reused connection was closed under it.
        {"no answer", "XXXX", {{"action", "close"}, {"times", 0}}, false, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.script.is_null()) {
            json script = c.script;
            script["pathPrefix"] = "/game-service/api/game/";
            // Cases that give a status and body are sent as replies; the one that closes the
            // connection names its own action and keeps it.
            if (!script.contains("action")) script["action"] = "reply";
            server().Script(script);
        }
        auto result = Subscribe(c.pin);
        ASSERT_TRUE(result);
        EXPECT_EQ(result->IsSuccess, c.success);
        EXPECT_EQ(result->ErrorCode, c.code);
        EXPECT_FALSE(result->Game.has_value()) << "the contest's lobby is not open: no contest in the reply";
    }
    EXPECT_FALSE(log.Contains("Session expired")) << "the subscription never takes the expired sign-in path";
    const auto sent = server().Requests("/game-service/api/game/AB1Z/join");
    // The two requests are the first subscription and the repeat, so the repeat was refused by the
    // server and not by a local check.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0]["method"], "POST");
    EXPECT_EQ(Header(sent[0], "x-tenant-id"), "club-tenant") << "the current tenant";
    EXPECT_EQ(Header(sent[0], "Authorization").value_or("").rfind("Bearer ", 0), 0u);
    // The slash in A/1 has to travel as %2F; left as it is, it would split the code into two path
    // segments.
    EXPECT_EQ(server().Requests("/game-service/api/game/A%2F1/join").size(), 1u) << "one path segment";
}

TEST_F(PrivateGamesWire, AReplyWithAContestCarriesItsTenantAndCardFields) {
    // With replyWithContest the server's answer includes the contest itself, unlike the table
    // above, where even a success leaves Game empty.
    const json added = AddContest("LIVE", {{"replyWithContest", true},
                                           {"mainPrize", {{"name", "$500"}, {"moreInfoUrl", "https://club.test/prize"}}}});
    auto result = Subscribe("LIVE");
    ASSERT_TRUE(result && result->IsSuccess);
    ASSERT_TRUE(result->Game.has_value());
    EXPECT_EQ(result->Game->Id().ToString(), added["gameId"].get<std::string>());
    EXPECT_EQ(result->Game->TenantId(), "club-tenant");
    EXPECT_EQ(result->Game->BranchName(), "Harbour Club");
    ASSERT_TRUE(result->Game->MainPrize().has_value());
    EXPECT_EQ(result->Game->MainPrize()->MoreInfoUrl(), "https://club.test/prize");
}

TEST_F(PrivateGamesWire, TheListIsAskedUnderThePublicTenantAndUnsubscribingRemovesAContest) {
    auto games = List();
    ASSERT_TRUE(games.has_value());
    EXPECT_TRUE(games->empty()) << "an empty list is a list";

    AddContest("AB1Z");
    ASSERT_TRUE(Subscribe("AB1Z")->IsSuccess);
    games = List();
    ASSERT_TRUE(games && games->size() == 1u);
    const auto listed = server().Requests("/game-service/api/Game/getSubscribedGames");
    // The private tenant is still current here, so the public id in the header shows that the list
    // request sets its own tenant.
    EXPECT_EQ(Header(listed.back(), "x-tenant-id"), settings.publicTenantId) << "whatever tenant is current";

    std::optional<Result> gone;
    subscribe.Unsubscribe((*games)[0], [&](const Result& r) { gone = r; });
    ASSERT_TRUE(PumpUntil([&] { return gone.has_value(); }));
    EXPECT_TRUE(gone->IsSuccess);
    // The same text that Id gives is used as the path segment, so the server has to find the
    // contest under exactly this form.
    const std::string lower = (*games)[0].Id().ToString();
    EXPECT_EQ(server().Requests("/game-service/api/game/" + lower + "/unsubscribe-to-subscribed-game")[0]["method"], "GET");
    games = List();
    ASSERT_TRUE(games.has_value());
    EXPECT_TRUE(games->empty());

    // Unsubscribing a contest that is no contest sends nothing and fails as a general error.
    gone.reset();
    subscribe.Unsubscribe(Korvane::Entity::GameInfoEntity{}, [&](const Result& r) { gone = r; });
    // Checked without pumping: with no request to wait for, the callback has already run when
    // Unsubscribe returns.
    ASSERT_TRUE(gone.has_value());
    EXPECT_FALSE(gone->IsSuccess);
    EXPECT_EQ(gone->ErrorCode, 4);

    server().Script({{"path", "/game-service/api/Game/getSubscribedGames"}, {"action", "close"}, {"times", 0}});
    // An unanswered request gives no list at all, which callers can tell from the present but
    // empty list seen earlier in this test.
    EXPECT_FALSE(List().has_value()) << "no answer: none";
}

}  // namespace
