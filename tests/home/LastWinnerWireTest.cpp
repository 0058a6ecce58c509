/*
 * Sends the last-winner request to a running development server, to check what the recorded client
 * can't: the real route, its tenant check and its JSON. Setup tells the server the public tenant,
 * signs a player in and then switches to another tenant. The tests set the route's answer, fetch
 * through the real gateway while pumping the loop, and read back the requests the server saw.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "home/gateway/LastWinnerGateway.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using Winner = std::optional<Korvane::Entity::LastWinnerEntity>;

// The last-winner request against devserver over TLS, whose route answers only a signed-in player under the
// public tenant.
class LastWinnerWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or fatal failure in the base setup returns only from that function, so it has to
        // be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure()) return;
        server().Post("/prizes/config", {{"publicTenant", settings.publicTenantId}});
        gateway.Setup(api);
        bool signedIn = false;
        login.Login(Engine::DeviceIdentifier(folder.Path()).Value(), "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
        api.SetCurrentTenantId("private-tenant");  // the request must not follow it
    }
    void TearDown() override {
        // The gateway goes first, while the base fixture it was set up on is still running.
        gateway.Dispose();
        ServerDevServerTest::TearDown();
    }

    Winner Retrieve() {
        bool done = false;
        Winner out;
        gateway.RetrieveLast([&](const Winner& w) {
            done = true;
            out = w;
        });
        // Waits for the callback, which writes to locals by reference. A wait that runs out is
        // recorded as a failure, and the result is then none.
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return out;
    }
    size_t Requests() { return server().Requests("/game-service/api/Game/lastwinnerinfo").size(); }

    TestSupport::TempFolder folder;
    Korvane::Gateway::LastWinnerGateway gateway;
};

TEST_F(LastWinnerWire, TheSeededWinnerUnderThePublicTenant) {
    server().Post("/lastwinner", {{"winner", {{"id", "6f9619ff-8b86-d011-b42d-00c04fc964ff"},
                                              {"username", "Mira Okafor"},
                                              {"photo", "https://cdn.test/mira.png"},
                                              {"prize", "£250 <b>CASH</b>"}}}});
    auto winner = Retrieve();
    ASSERT_TRUE(winner);
    EXPECT_EQ(winner->Id.ToString(), "6f9619ff-8b86-d011-b42d-00c04fc964ff");
    EXPECT_EQ(winner->Username, "Mira Okafor");
    EXPECT_EQ(winner->Photo, "https://cdn.test/mira.png");
    EXPECT_EQ(winner->Prize, "£250 <b>CASH</b>");
    auto sent = server().Requests("/game-service/api/Game/lastwinnerinfo");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Header(sent[0], "x-tenant-id"), settings.publicTenantId);
    // Finding the prefix at position 0 means the header starts with it; a missing header gives
    // npos and fails.
    EXPECT_EQ(Header(sent[0], "Authorization").value_or("").rfind("Bearer ", 0), 0u);
}

// Each case ends after exactly two requests. With a scripted 500 the first gets the error and the
// second Ada from the route; with a route that answers null, both get none and no third follows.
TEST_F(LastWinnerWire, NoneIsAskedForOnceMore) {
    struct Case {
        const char* what;
        json first;   // a scripted first answer, or null for the route's own
        json control; // what the route answers
        bool winner;
    } cases[] = {
        {"null, then the route's winner", {{"status", 200}, {"body", "null"}}, json::object(), true},
        {"a server error, then the route's winner", {{"status", 500}, {"body", {{"title", "Down"}}}}, json::object(), true},
        {"the route answers null", nullptr, {{"winner", nullptr}}, false},
        {"the route answers an empty body", nullptr, {{"empty", true}}, false},
    };
    for (const auto& c : cases) {
        // An empty control object stands for the route's usual winner, Ada with a bike.
        server().Post("/lastwinner", c.control.empty() ? json{{"winner", {{"username", "Ada"}, {"prize", "A bike"}}}}
                                                       : c.control);
        if (!c.first.is_null()) {
            json script = c.first;
            script["path"] = "/game-service/api/Game/lastwinnerinfo";
            server().Script(script);
        }
        // The server's request list grows over the cases, so only the difference is compared.
        size_t before = Requests();
        auto winner = Retrieve();
        EXPECT_EQ(winner.has_value(), c.winner) << c.what;
        if (winner) {
            EXPECT_EQ(winner->Username, "Ada") << c.what;
        }
        EXPECT_EQ(Requests() - before, 2u) << c.what;
    }
}

}  // namespace
