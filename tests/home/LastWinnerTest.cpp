/*
 * Follows the last-winner request at two levels over a recording HTTP client. The first fixture
 * calls the gateway directly and checks the request sent, the single retry and the logged errors.
 * The second puts the use case on top and fires its triggers, checking that each one leads to a
 * request and that the answer is both stored and emitted. Nothing is answered until a test
 * responds to a pending request, so the tests control the order of events.
 */
#include <gtest/gtest.h>

#include "home/gateway/LastWinnerGateway.h"
#include "home/interactor/RetrieveLastWinner.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "tests/home/HomeFakes.h"
#include "tests/support/RestRig.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::LastWinnerEntity;
using TestSupport::RestRig;
using Winner = std::optional<LastWinnerEntity>;

const char* WinnerId = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

class LastWinner : public ::testing::Test {
protected:
    LastWinner() {
        rig.prefs.SetString("AccessToken", "acc");
        // A tenant other than the public one is made current, so a request that followed the
        // current tenant would be noticed.
        rig.api.SetCurrentTenantId("private-tenant");
        gateway.Setup(rig.api);
    }
    ~LastWinner() override { gateway.Dispose(); }

    // One RetrieveLast call answered by the given replies in turn (nullopt: no response).
    struct Outcome {
        bool called = false;
        Winner winner;
        size_t requests = 0;
    };
    // Plays the replies until the gateway answers and leaves the rest unused, so a test may list
    // more than are needed. The list must be long enough to finish the call, because the callback
    // writes to a local of this function.
    Outcome Retrieve(const std::vector<std::optional<std::pair<int, std::string>>>& replies) {
        Outcome out;
        // The client keeps its calls across the cases of a test, so only the growth since this
        // point belongs to the current one.
        size_t first = rig.http.Count();
        gateway.RetrieveLast([&](const Winner& w) {
            out.called = true;
            out.winner = w;
        });
        for (const auto& reply : replies) {
            if (out.called) break;
            // Looked up again for each reply, since a retry is a new request with an index of its
            // own.
            size_t i = rig.http.OnlyPending();
            if (reply) {
                rig.http.Respond(i, reply->first, reply->second);
            } else {
                rig.http.FailNoResponse(i);
            }
        }
        out.requests = rig.http.Count() - first;
        return out;
    }

    // Declared first and so destroyed last: the gateway was set up with rig.api and must not
    // outlive it.
    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::LastWinnerGateway gateway;
};

// The member names mix upper and lower case on purpose, to show that the gateway matches them in
// any case. The name is inserted without escaping, so it must not contain quotes or backslashes.
std::string WinnerJson(const std::string& name) {
    return std::string(R"({"ID":")") + WinnerId + R"(","username":")" + name +
           R"(","Photo":"https://cdn.test/a.png","prize":"£250 CASH"})";
}

TEST_F(LastWinner, AsksTheGameServiceUnderThePublicTenantWhateverTenantIsCurrent) {
    // The empty callback is enough because this request is never answered.
    gateway.RetrieveLast({});
    const auto& request = rig.http.Request(0);
    EXPECT_EQ(request.method, Engine::HttpMethod::Get);
    EXPECT_EQ(request.url, "https://api.korvane.test/game-service/api/Game/lastwinnerinfo");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "korvane-public");
    EXPECT_EQ(request.headers.Get("Authorization"), "Bearer acc");
    EXPECT_EQ(request.headers.Get("Content-Type"), "application/json");
    // A missing header turns into an empty text of size 0, so the check fails cleanly instead of
    // reading an absent value.
    EXPECT_EQ(request.headers.Get("x-correlation-id").value_or("").size(), 32u);
    EXPECT_EQ(request.headers.Get("x-parent-id").value_or("").size(), 32u);
}

// Null, an empty body, unreadable text, an error status and a lost response all count as none, and
// each leads to one more request. For "null, then a winner" the first reply gives none, the second
// gives Mira, and two requests are counted.
TEST_F(LastWinner, AnswersWithOneImmediateRetryOnNone) {
    LastWinnerEntity named{*Engine::Guid::Parse(WinnerId), "Mira", "https://cdn.test/a.png", "£250 CASH"};
    // Only the name is cleared. A winner without a name is still an answer and not a none, so its
    // case expects a single request.
    LastWinnerEntity nobody = named;
    nobody.Username = "";
    struct Case {
        const char* what;
        std::vector<std::optional<std::pair<int, std::string>>> replies;
        Winner winner;
        size_t requests;
    } cases[] = {
        {"a winner, member names in any case", {{{200, WinnerJson("Mira")}}}, named, 1},
        {"a contest without winner", {{{200, WinnerJson("")}}}, nobody, 1},
        {"null, then a winner", {{{200, "null"}}, {{200, WinnerJson("Mira")}}}, named, 2},
        {"empty body twice", {{{200, ""}}, {{200, ""}}}, std::nullopt, 2},
        {"unreadable, then null", {{{200, "<html>"}}, {{200, "null"}}}, std::nullopt, 2},
        {"a refusal, then a winner", {{{500, R"({"title":"Boom"})"}}, {{200, WinnerJson("Mira")}}}, named, 2},
        {"no response twice", {std::nullopt, std::nullopt}, std::nullopt, 2},
    };
    for (const auto& c : cases) {
        auto out = Retrieve(c.replies);
        EXPECT_TRUE(out.called) << c.what;
        EXPECT_EQ(out.winner, c.winner) << c.what;
        EXPECT_EQ(out.requests, c.requests) << c.what;
        EXPECT_FALSE(rig.http.FindPending("lastwinnerinfo")) << c.what;  // never a third request
    }
    // The log gathers lines from all the cases: Boom is the title in the body of the 500 reply,
    // and the null response comes from the last case.
    EXPECT_TRUE(log.Contains("[LastWinnerGateway] Error getting last winner: Boom"));
    EXPECT_TRUE(log.Contains("[LastWinnerGateway] HTTP response is null getting last winner"));
}

TEST_F(LastWinner, ExpiredSignInTakesTheSharedPathAndAnswersNone) {
    // The second 401 is sent only if the first leaves the call open.
    auto out = Retrieve({{{401, ""}}, {{401, ""}}});
    EXPECT_TRUE(out.called);
    EXPECT_FALSE(out.winner);
    EXPECT_TRUE(log.Contains("Error getting last winner: Session expired"));
    EXPECT_TRUE(rig.events.Has("E291"));
}

// Dispose cuts off the callback and the retry alike: the count stays at 1. The fixture disposes
// the gateway once more afterwards, so a repeated call must do no harm.
TEST_F(LastWinner, AnAnswerAfterDisposeReachesNobody) {
    bool called = false;
    gateway.RetrieveLast([&](const Winner&) { called = true; });
    gateway.Dispose();
    rig.http.Respond(0, 200, WinnerJson("Mira"));
    EXPECT_FALSE(called);
    EXPECT_EQ(rig.http.Count(), 1u);
}

// The use case on its three triggers, with the real gateway on the recording client.
class RetrieveLastWinnerTest : public LastWinner {
protected:
    // Each object is set up before the one that takes it: account, login, focus, then retrieve.
    RetrieveLastWinnerTest() {
        account.Setup(rig.api, rig.settings);
        login.Setup(account, user, rig.api, nullptr);
        login.Initialize();
        focus.Setup(login, rig.bus, rig.loop.Loop());
        focus.Initialize();
        retrieve.Setup(gateway, dashboard, connection, focus);
        retrieve.Initialize();
    }
    // Taken down in the opposite order, and before the base destructor disposes the gateway that
    // retrieve uses.
    ~RetrieveLastWinnerTest() override {
        retrieve.Dispose();
        focus.Dispose();
        login.Dispose();
    }
    void SignIn() {
        rig.prefs.SetString("RefreshToken", "r");
        // The expiry lies ahead of the current time, so the stored access token still counts as
        // valid.
        rig.prefs.SetInt("AccessTokenExpireTime", rig.NowEpoch() + 600);
        login.AutomaticLogin({}, {});
    }
    // Counts by address, so other calls on the same client, such as those of a sign-in, don't
    // disturb the numbers.
    size_t WinnerRequests() const {
        size_t n = 0;
        for (const auto& call : rig.http.Calls()) n += call.request->url.find("lastwinnerinfo") != std::string::npos;
        return n;
    }

    TestSupport::FakeUserGateway user;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::DetectApplicationEvents focus;
    Korvane::Interactor::LoadDashboard dashboard;
    HomeTests::OnlineConnection connection;
    Korvane::Interactor::Communication::RetrieveLastWinner retrieve;
    // Must stay below retrieve, whose stream it uses when constructed. It is listening before the
    // constructor body runs Initialize, so no emission is missed.
    TestSupport::StreamRecorder<Winner> retrieved{retrieve.OnRetrieved()};
};

TEST_F(RetrieveLastWinnerTest, EachTriggerFetchesAndEveryAnswerIsStoredAndEmitted) {
    EXPECT_FALSE(retrieve.LastWinner());
    dashboard.EventLoaded();
    ASSERT_EQ(WinnerRequests(), 1u);
    rig.http.Respond(*rig.http.FindPending("lastwinnerinfo"), 200, WinnerJson("Mira"));
    ASSERT_EQ(retrieved.Count(), 1u);
    ASSERT_TRUE(retrieve.LastWinner());
    EXPECT_EQ(retrieve.LastWinner()->Username, "Mira");

    connection.regained.OnNext(Engine::Unit{});
    // Two nulls are needed: the first only causes the retry, and the second ends the call. The
    // subscribers see one emission for the pair, taking the count from 1 to 2.
    EXPECT_EQ(WinnerRequests(), 2u);
    rig.http.Respond(*rig.http.FindPending("lastwinnerinfo"), 200, "null");
    rig.http.Respond(*rig.http.FindPending("lastwinnerinfo"), 200, "null");
    ASSERT_EQ(retrieved.Count(), 2u);
    EXPECT_FALSE(retrieved.Last());
    EXPECT_FALSE(retrieve.LastWinner());  // a none replaces the winner held before

    // The focus trigger is tried with a signed-in player, and focus has to be lost before it can
    // be regained.
    SignIn();
    rig.loop.Loop().SetFocus(false);
    rig.loop.Loop().SetFocus(true);
    ASSERT_TRUE(rig.http.FindPending("lastwinnerinfo"));
    rig.http.Respond(*rig.http.FindPending("lastwinnerinfo"), 200, WinnerJson(""));
    ASSERT_EQ(retrieved.Count(), 3u);
    EXPECT_EQ(retrieve.LastWinner()->Username, "");
}

// After Dispose neither the dashboard nor the connection leads to a request, though both sources
// are still alive and firing.
TEST_F(RetrieveLastWinnerTest, NothingAfterDispose) {
    retrieve.Dispose();
    dashboard.EventLoaded();
    connection.regained.OnNext(Engine::Unit{});
    EXPECT_EQ(WinnerRequests(), 0u);
}

}  // namespace
