// The next public contest: the gateway's single retry and the holder's triggers.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/entity/GameInfoEntityCodec.h"
#include "contest/gateway/PublicGamesGateway.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using HubTests::HubRig;
using nlohmann::json;
using Game = std::optional<Korvane::Entity::GameInfoEntity>;

std::string ContestJson(const std::string& id) {
    return json{{"id", id},
                {"tenantId", "korvane"},
                {"lobbyInfo", {{"id", HubTests::LobbyId}, {"durationInSeconds", 60}, {"maxPlayers", 10}}},
                {"date", "2030-01-01T12:00:00Z"},
                {"mainPrize", {{"name", "$100"}, {"category", 0}}},
                {"gameStatus", "Not started"}}
        .dump();
}

// The holder is wired to the gateway, and both to parts of the rig. The holder is therefore
// disposed before the gateway, and the rig is declared first so that it is destroyed last.
class NextContest : public ::testing::Test {
protected:
    NextContest() {
        gateway.Setup(rig.api, rig.loop.Loop().GetScheduler());
        holder.Setup(gateway, rig.dashboard, rig.checkConnection, rig.appEvents, rig.notification);
        holder.Initialize();
    }
    ~NextContest() override {
        holder.Dispose();
        gateway.Dispose();
    }
    // Counts by URL instead of using the total, so other calls through the same HTTP fake do not
    // disturb the number.
    size_t Requests() const {
        size_t n = 0;
        for (const auto& call : rig.http.Calls()) n += call.request->url.find("Game/nextgameinfo") != std::string::npos;
        return n;
    }
    // The hub takes its arguments as a JSON array, hence the brackets around the single
    // notification object.
    void Notify(const std::string& type, const std::string& id) {
        rig.NotificationHub().PushInvocation("OnNotificationReceived", "[" + HubTests::NotificationJson(type, id) + "]");
    }

    HubRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::PublicGamesGateway gateway;
    Korvane::Interactor::RetrieveUpcomingPublicGame holder;
};

// The current tenant is set to a different one first, which shows that the public tenant header
// does not follow the signed-in operator.
TEST_F(NextContest, TheRequestGoesToTheGameServiceUnderThePublicTenant) {
    rig.api.SetCurrentTenantId("private-operator");
    holder.Retrieve();
    ASSERT_EQ(rig.http.Count(), 1u);
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Get);
    EXPECT_EQ(request.url, "https://api.korvane.test/game-service/api/Game/nextgameinfo");
    EXPECT_EQ(request.headers.Get("x-tenant-id").value_or(""), "korvane-public");
    EXPECT_TRUE(request.body.empty());
}

TEST_F(NextContest, NoContestIsTriedOnceMoreAfterOneAndAHalfSeconds) {
    struct Case {
        const char* name;
        int firstStatus;
        std::string firstBody;
        std::string retryBody;
        bool retryFound;
    };
    const Case cases[] = {
        {"empty body, then a contest", 200, "", ContestJson(HubTests::ContestId), true},
        {"empty body twice", 200, "", "", false},
        {"server error, then nothing", 500, R"({"title":"Boom"})", "", false},
        {"not JSON, then a contest", 200, "<html>", ContestJson(HubTests::ContestId), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh rig for each row makes the first request index 0 and the retry index 1.
        HubRig local;
        Korvane::Gateway::PublicGamesGateway games;
        games.Setup(local.api, local.loop.Loop().GetScheduler());
        std::vector<Game> answers;
        games.RetrieveComingUp([&](const Game& g) { answers.push_back(g); });
        local.http.Respond(0, c.firstStatus, c.firstBody);
        // The first failure is not passed on; the caller hears nothing until the retry has been
        // answered.
        EXPECT_TRUE(answers.empty());
        // 1.4 s stays short of the 1.5 s delay, and the next 0.2 s brings the total to 1.6 s, so
        // the two steps bracket the moment of the retry.
        local.loop.Step(1.4);
        EXPECT_EQ(local.http.Count(), 1u);
        local.loop.Step(0.2);
        ASSERT_EQ(local.http.Count(), 2u);
        local.http.Respond(1, 200, c.retryBody);
        // The retry's answer is final whether or not it holds a contest, and the callback runs
        // exactly once.
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0].has_value(), c.retryFound);
        local.loop.Step(5);
        EXPECT_EQ(local.http.Count(), 2u);  // no second retry
        games.Dispose();
    }
}

TEST_F(NextContest, ANewRetryCancelsThePendingOneWhoseCallerGetsNoAnswer) {
    std::vector<std::string> answers;
    gateway.RetrieveComingUp([&](const Game& g) { answers.push_back(std::string("first ") + (g ? "found" : "none")); });
    rig.http.Respond(0, 200, "");
    // The first retry is due at 1.5 s. The second call fails at 1.0 s, which moves the only
    // pending retry to 2.5 s: there are still two requests at 2.0 s and a third at 2.6 s.
    rig.loop.Step(1.0);
    gateway.RetrieveComingUp([&](const Game& g) { answers.push_back(std::string("second ") + (g ? "found" : "none")); });
    rig.http.Respond(1, 200, "");
    rig.loop.Step(1.0);
    EXPECT_EQ(rig.http.Count(), 2u);  // the first retry was cancelled
    rig.loop.Step(0.6);
    ASSERT_EQ(rig.http.Count(), 3u);
    rig.http.Respond(2, 200, ContestJson(HubTests::ContestId));
    rig.loop.Step(5);
    // The first caller is dropped silently when its retry is cancelled. Code that waits for the
    // callback must not count on getting one after a newer call.
    EXPECT_EQ(answers, (std::vector<std::string>{"second found"}));
}

TEST_F(NextContest, EachTriggerFetchesAndEveryAnswerReplacesTheHeldContest) {
    TestSupport::StreamRecorder<Game> retrieved(holder.OnRetrieved());
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    rig.dashboard.EventLoaded();
    // Signing in, connecting the hub and loading the dashboard cause one fetch between them, not
    // one each.
    EXPECT_EQ(Requests(), 1u);
    rig.http.Respond(rig.http.Count() - 1, 200, ContestJson(HubTests::ContestId));
    ASSERT_EQ(retrieved.Count(), 1u);
    ASSERT_TRUE(holder.Game());
    EXPECT_EQ(holder.Game()->Id().ToString(), HubTests::ContestId);

    Notify("Game started", HubTests::ContestId);
    EXPECT_EQ(Requests(), 2u);
    // Losing the focus and regaining it adds a single fetch, taking the count from 2 to 3.
    rig.loop.Loop().SetFocus(false);
    rig.loop.Loop().SetFocus(true);
    EXPECT_EQ(Requests(), 3u);
    // A failed fetch, failed again on its retry: none is held and announced.
    for (size_t i = 1; i < rig.http.Count(); ++i) rig.http.Respond(i, 200, "");
    // Passes the 1.5 s retry delay, so the retry is among the calls answered below.
    rig.loop.Step(1.6);
    for (size_t i = 3; i < rig.http.Count(); ++i) rig.http.Respond(i, 200, "");
    EXPECT_FALSE(holder.Game());
    // A lower bound, because two fetches were open at once and the test does not fix how many
    // announcements they lead to.
    ASSERT_GE(retrieved.Count(), 2u);
    EXPECT_FALSE(retrieved.Last().has_value());
}

TEST_F(NextContest, ANotificationAboutTheHeldContestReplacesItWithoutARequest) {
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    TestSupport::StreamRecorder<Game> retrieved(holder.OnRetrieved());
    struct Case {
        const char* type;
        const char* id;
        bool holding;
        bool fetches;
    };
    // The rows keep raw pointers from c_str(), so this string has to live as long as the table.
    const std::string other = "77777777-7777-7777-7777-777777777777";
    const Case cases[] = {
        {"Lobby opened", HubTests::ContestId.c_str(), true, false},
        {"Game starting", HubTests::ContestId.c_str(), true, false},
        {"Lobby opened", other.c_str(), true, true},
        {"Game starting", other.c_str(), true, true},
        {"Lobby opened", HubTests::ContestId.c_str(), false, true},
    };
    // The rows share one rig, so requests and emissions are compared with the counts taken just
    // before the notification.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.id);
        if (c.holding) {
            holder.Retrieve();
            rig.http.Respond(rig.http.Count() - 1, 200, ContestJson(HubTests::ContestId));
        } else {
            holder.Retrieve();
            rig.http.Respond(rig.http.Count() - 1, 200, "");
            // Holding no contest takes two empty answers: the first merely schedules the retry,
            // and the second settles the result.
            rig.loop.Step(1.6);
            rig.http.Respond(rig.http.Count() - 1, 200, "");
            ASSERT_FALSE(holder.Game());
        }
        const size_t before = Requests();
        const size_t emitted = retrieved.Count();
        Notify(c.type, c.id);
        // A notification saves the request only if its id equals that of the held contest; with
        // another id, or with none held, the holder fetches.
        EXPECT_EQ(Requests() - before, c.fetches ? 1u : 0u);
        if (!c.fetches) {
            ASSERT_EQ(retrieved.Count(), emitted + 1);
            ASSERT_TRUE(holder.Game());
            // The notified record, which holds the status the notification carried.
            EXPECT_EQ(holder.Game()->RawGameStatus().value_or(""), "Lobby opened");
        } else {
            // Answers the fetch so that no request is left open when the next row begins.
            rig.http.Respond(rig.http.Count() - 1, 200, ContestJson(HubTests::ContestId));
        }
    }
}

}  // namespace
