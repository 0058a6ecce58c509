/*
 * Runs the prize gateway against a development server, from the headers it sends to the prize
 * objects it hands out. A test seeds the server through its control endpoints, lets the gateway
 * refresh, and pumps until no request is in flight before it reads the list or the chosen prize.
 * SetUp signs in first, because the requests are expected to carry a bearer token, and then
 * changes the current tenant so that a request sent under the wrong one shows in its header. The
 * test of the stored wall needs no server and works on in-memory preferences and a virtual clock.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/VirtualClock.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/prefs/MemoryPreferences.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "home/gateway/PrizeServerGateway.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using Korvane::Gateway::PrizeServerGateway;

// A prize as the prize service sends it.
json PrizeJson(const std::string& id, const std::string& awardedAt, const std::string& type = "Contest prize",
               const std::string& status = "Claimable") {
    // Tell prizes apart by Id, not by description: the descriptions use the first four characters,
    // which are "0000" for Id(1) and Id(9) alike.
    return {{"Id", id},
            {"Status", status},
            {"AwardedAt", awardedAt},
            {"PrizePosition", "1st"},
            {"PrizeType", type},
            {"Victories", 4},
            {"Matches", 5},
            {"venueName", "Korvane"},
            {"PrizeDescription", "Prize " + id.substr(0, 4)},
            {"PrizeLongDescription", "Long " + id.substr(0, 4)},
            {"PrizeCategory", "Other"}};
}

// Pads the number to eight digits, so Id(7) begins with "00000007". The result has 36 characters
// and fits the buffer with its terminator.
std::string Id(int n) {
    char text[40];
    std::snprintf(text, sizeof text, "%08d-0000-4000-8000-000000000000", n);
    return text;
}

// The won-prize service against devserver over TLS: the player's list under the public tenant, the choice of
// the prize the dashboard offers, the weekly prize's survived count, a private tenant's list and the claims.
class PrizesWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns only from that function, so it has
        // to be checked here before the server is used.
        if (IsSkipped() || HasFatalFailure()) return;
        server().Post("/prizes/config", {{"publicTenant", settings.publicTenantId}});
        gateway.Setup(api, nullptr);
        gateway.Initialize();
        bool signedIn = false;
        login.Login(Engine::DeviceIdentifier(folder.Path()).Value(), "", [&] { signedIn = true; }, {}, false);
        // Signing in is asynchronous. Without this wait the first request could go out before
        // there is a token to put in its header.
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
        api.SetCurrentTenantId("private-tenant");  // the list request must not follow it
    }
    void TearDown() override {
        // The gateway goes first, while what the base fixture set up still stands. GoogleTest
        // calls TearDown after a skipped or failed SetUp as well, so Dispose also runs on a
        // gateway that was never set up.
        gateway.Dispose();
        ServerDevServerTest::TearDown();
    }

    void Seed(const std::vector<json>& prizes, const std::string& tenant = "") {
        json body{{"prizes", json(prizes)}};
        // Without a tenant the key is left out altogether, and the server files the prizes under
        // its default list.
        if (!tenant.empty()) body["tenant"] = tenant;
        server().Post("/prizes", body);
    }
    // Refreshes and waits for the answer (or for the request to have been answered without an emission).
    void Refresh() {
        gateway.RefreshUserPrizes();
        // The wait covers the client's whole request count, so any other request in flight holds
        // it up too.
        ASSERT_TRUE(PumpUntil([&] { return client->ActiveRequests() == 0; }));
    }
    std::string Actionable() const {
        auto prize = gateway.ActionablePrize();
        return prize ? prize->Id : "none";
    }

    TestSupport::TempFolder folder;
    PrizeServerGateway gateway;
};

TEST_F(PrizesWire, TheListIsConvertedFieldByField) {
    // The first prize bends the format in several ways: a wrong ordinal, a lower-case status, no
    // category and two extra claim texts. The second varies the letter case of the ordinal and
    // keeps the rest regular.
    json odd = PrizeJson(Id(1), "2026-12-21T18:00:00Z");
    odd["PrizePosition"] = "3th";
    odd["Status"] = "pending";
    odd.erase("PrizeCategory");
    odd["claimInstruction"] = "Bring <b>ID</b>";
    odd["ClaimInstructionsCategory"] = "Custom claim instructions";
    json capital = PrizeJson(Id(2), "2026-12-22T18:00:00Z", "Leaderboard prize", "Pending");
    capital["PrizePosition"] = "3TH";
    capital["Victories"] = 12;
    Seed({odd, capital});
    // The recorder has to subscribe before the refresh, or it would miss the one change counted
    // below.
    TestSupport::StreamRecorder<uint32_t> changes{gateway.OnPrizesChanged()};
    Refresh();
    ASSERT_EQ(changes.Count(), 1u);
    ASSERT_EQ(gateway.Prizes().size(), 2u);
    const auto& first = *gateway.Prizes()[0];
    EXPECT_EQ(first.Id, Id(1));
    EXPECT_EQ(first.Position, "3rd");
    EXPECT_FALSE(first.Pending) << "only \"Pending\" exactly is pending";
    EXPECT_EQ(first.Category, "Cash") << "no category counts as cash";
    EXPECT_EQ(first.ClaimInstructions, "Bring <b>ID</b>");
    EXPECT_EQ(first.ClaimInstructionsCategory, "Custom claim instructions");
    EXPECT_EQ(first.AwardedOn, "2026-12-21T18:00:00Z");
    EXPECT_EQ(first.TenantId, "");
    // The list itself brings no survived count; it stays 0 until the weekly check fills it in.
    EXPECT_EQ(first.Survived, 0);
    const auto& second = *gateway.Prizes()[1];
    // The correction of "3th" is case-sensitive: "3TH" passes through as it came.
    EXPECT_EQ(second.Position, "3TH");
    EXPECT_TRUE(second.Pending);
    EXPECT_TRUE(second.IsLeaderboardPrize());
    EXPECT_EQ(second.Victories, 12);
    EXPECT_EQ(second.Category, "Other");

    auto sent = server().Requests("/game-service/api/Prize");
    // The current tenant is "private-tenant" by now, yet the public list is asked for under the
    // public one.
    EXPECT_EQ(Header(sent.back(), "x-tenant-id"), settings.publicTenantId);
    // rfind with position 0 tests for a prefix. A missing header becomes an empty string, which
    // does not match and fails the check.
    EXPECT_EQ(Header(sent.back(), "Authorization").value_or("").rfind("Bearer ", 0), 0u);
}

// Together the cases fix the order of the groups: unclaimed contest, unclaimed weekly, pending
// contest, pending weekly. The award date decides only within a group. In the last case the weekly
// prize Id(7) is the earliest, but the pending contest prizes go before it, and of those Tuesday's
// Id(8) beats Wednesday's Id(9).
TEST_F(PrizesWire, TheOfferedPrizeIsTheEarliestOfTheFirstGroupThatHasOne) {
    const std::string monday = "2026-12-21T18:00:00Z";
    const std::string tuesday = "2026-12-22T18:00:00Z";
    const std::string weekly = "Leaderboard prize";
    struct Case {
        const char* what;
        std::vector<json> prizes;
        std::string offered;
    } cases[] = {
        {"Monday's contest prize before Tuesday's, whatever the reply order",
         {PrizeJson(Id(2), tuesday), PrizeJson(Id(1), monday)}, Id(1)},
        {"an unclaimed weekly prize before a pending contest prize",
         {PrizeJson(Id(3), monday, "Contest prize", "Pending"), PrizeJson(Id(4), tuesday, weekly)}, Id(4)},
        {"an unclaimed contest prize before an earlier unclaimed weekly prize",
         {PrizeJson(Id(5), monday, weekly), PrizeJson(Id(6), tuesday)}, Id(6)},
        {"only pending prizes: the earliest pending contest prize",
         {PrizeJson(Id(7), monday, weekly, "Pending"), PrizeJson(Id(8), tuesday, "Contest prize", "Pending"),
          PrizeJson(Id(9), "2026-12-23T18:00:00Z", "Contest prize", "Pending")},
         Id(8)},
    };
    for (const auto& c : cases) {
        // Each seed must replace the list before it. Were Id(1) still there in the second case, it
        // would win as an unclaimed contest prize.
        Seed(c.prizes);
        Refresh();
        EXPECT_EQ(Actionable(), c.offered) << c.what;
    }
}

TEST_F(PrizesWire, AnEmptyBodyEmptiesTheListAndAReplyWithoutPrizesChangesNothing) {
    Seed({PrizeJson(Id(1), "2026-12-21T18:00:00Z")});
    Refresh();
    ASSERT_EQ(Actionable(), Id(1));
    // Subscribed only after the first refresh, so that its change is not counted.
    TestSupport::StreamRecorder<uint32_t> changes{gateway.OnPrizesChanged()};

    struct Case {
        const char* what;
        json control;
        std::string offered;
        // The number of changes each reply adds. The recorder is not reset, so the loop compares
        // running totals: 0, 0 and then 1. The reply that empties the list must stay last, because
        // the two before it expect Id(1) to be still on offer.
        size_t emissions;
    } cases[] = {
        {"an empty array", {{"prizes", json::array()}}, Id(1), 0},
        {"no PrizesInfo", {{"raw", "{\"Other\":1}"}}, Id(1), 0},
        {"an empty body", {{"empty", true}}, "none", 1},
    };
    size_t emitted = 0;
    for (const auto& c : cases) {
        server().Post("/prizes", c.control);
        Refresh();
        emitted += c.emissions;
        EXPECT_EQ(Actionable(), c.offered) << c.what;
        EXPECT_EQ(changes.Count(), emitted) << c.what;
    }
    EXPECT_TRUE(gateway.Prizes().empty());
    EXPECT_TRUE(log.Contains("No prizes data retrieved, rawData: "));
}

TEST_F(PrizesWire, TheWeeklyPrizeTakesItsSurvivedCountFromTheStoredWallOrThePositionRequest) {
    Seed({PrizeJson(Id(1), "2026-12-21T18:00:00Z", "Leaderboard prize", "Pending"),
          PrizeJson(Id(2), "2026-12-22T18:00:00Z", "Leaderboard prize"), PrizeJson(Id(3), "2026-12-20T18:00:00Z")});
    Refresh();
    // Five billion is above the 2,147,483,647 that a signed 32-bit count can hold, which forces
    // the clamp checked below.
    server().Post("/prizes/position", {{"totalSurvived", 5000000000LL}});
    const char* position = "/leaderboard-service/api/Leaderboard/my/global/previous-week/position";

    // The prize is returned at once with a count of 0, and the answer to the position request is
    // written into that same object later. A caller therefore has to keep the object and look
    // again.
    auto asked = gateway.HasUnclaimedWeeklyPrize();
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->Id, Id(2)) << "the pending weekly prize is skipped";
    ASSERT_TRUE(PumpUntil([&] { return asked->Survived != 0; }));
    EXPECT_EQ(asked->Survived, INT32_MAX) << "a count beyond 32 bits is clamped";
    auto sent = server().Requests(position);
    ASSERT_EQ(sent.size(), 1u);
    // Unlike the public list, the position is asked for under whichever tenant is current.
    EXPECT_EQ(Header(sent[0], "x-tenant-id"), "private-tenant") << "the current tenant";
    EXPECT_FALSE(Header(sent[0], "x-correlation-id"));
    EXPECT_EQ(Header(sent[0], "Authorization").value_or("").rfind("Bearer ", 0), 0u);

    gateway.storedPreviousWeekVictories = [] { return std::optional<int32_t>(17); };
    auto stored = gateway.HasUnclaimedWeeklyPrize();
    ASSERT_TRUE(stored);
    // With a stored count the value is there as soon as the call returns, without any pumping.
    EXPECT_EQ(stored->Survived, 17);
    // The condition is never met, so this simply pumps for 0.3 seconds and gives a stray request
    // the time to reach the server.
    PumpUntil([&] { return false; }, 0.3);
    EXPECT_EQ(server().Requests(position).size(), 1u) << "a stored wall sends no request";

    Seed({PrizeJson(Id(4), "2026-12-21T18:00:00Z")});
    Refresh();
    EXPECT_FALSE(gateway.HasUnclaimedWeeklyPrize()) << "contest prizes only";
}

// The weekly check reads the walls page's store: only this week's global wall with the player's own row answers.
TEST(StoredGlobalVictories, OnlyThisWeeksGlobalWallWithThePlayersRowAnswers) {
    using Korvane::Entity::LeaderboardData;
    using Korvane::Interactor::Leaderboards::CachePreviousWeekWall;
    using namespace std::chrono;
    // Midweek noon keeps the cases clear of the week's edges: one day earlier is Tuesday of the
    // same week, seven days earlier is the Wednesday before.
    const auto wednesday = sys_days{year{2026} / December / day{23}} + hours{12};
    // The expected 23 is the last value of this row. The other player's row ends in 99, so an
    // answer taken from the wrong row would show.
    const LeaderboardData own{std::nullopt, std::string("Me"), std::string(""), 40, 23};
    const LeaderboardData other{std::string("a"), std::string("A"), std::string(""), 1, 99};
    struct Case {
        const char* what;
        const char* pin;                       // nullptr: nothing stored
        sys_days::duration::rep daysBefore;    // when the wall was stored
        bool withOwnRow;
        std::optional<int32_t> expected;
    } cases[] = {
        {"nothing stored", nullptr, 0, true, std::nullopt},
        {"this week's global wall", "GLOBAL", 1, true, 23},
        {"a global wall of last week", "GLOBAL", 7, true, std::nullopt},
        {"only a club's wall", "123456", 1, true, std::nullopt},
        {"this week's global wall without the player", "GLOBAL", 1, false, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Engine::VirtualClock clock;
        Engine::MemoryPreferences prefs;
        CachePreviousWeekWall walls;
        walls.Setup(prefs, &clock);
        if (c.pin) {
            // The clock is set back before Save so that the wall is stored under the earlier day,
            // and moved to Wednesday only for the reading.
            clock.Set(wednesday - days{c.daysBefore});
            walls.Save(c.pin, {other}, c.withOwnRow ? std::optional<LeaderboardData>(own) : std::nullopt, false);
        }
        clock.Set(wednesday);
        EXPECT_EQ(PrizeServerGateway::StoredGlobalVictories(walls)(), c.expected);
    }
}

TEST_F(PrizesWire, ClaimsCarryOnlyTheIdAndTheEmailUnderThePrizesTenant) {
    Seed({PrizeJson(Id(1), "2026-12-21T18:00:00Z")});
    Refresh();
    // This is the gateway's own object, not a copy: the pending mark set by a claim is read
    // through it further down.
    auto prize = gateway.ActionablePrize();
    ASSERT_TRUE(prize);

    struct Case {
        const char* what;
        std::string tenant;
        std::string email;
        std::string sentTenant;
        std::string body;
        bool marksList;
    } cases[] = {
        {"a public prize", "", "mira@example.com", settings.publicTenantId,
         "{\"claimRequestId\":\"" + Id(1) + "\",\"email\":\"mira@example.com\"}", true},
        {"a private prize", "operator-7", "", "operator-7", "{\"claimRequestId\":\"" + Id(1) + "\",\"email\":\"\"}",
         false},
    };
    for (const auto& c : cases) {
        Seed({PrizeJson(Id(1), "2026-12-21T18:00:00Z")}, c.tenant.empty() ? settings.publicTenantId : c.tenant);
        // The claim works on a copy, so changing the tenant leaves the prize in the gateway's list
        // as it is.
        Korvane::Entity::Prize claimed = *prize;
        claimed.TenantId = c.tenant;
        // Undoes the mark that the public claim leaves behind; the private case would otherwise
        // start out pending and fail.
        prize->Pending = false;
        bool done = false;
        std::optional<std::string> failure;
        gateway.ClaimPrize(claimed, "Mira Okafor", c.email, "07700900123", "mira.ig", [&] { done = true; },
                           [&](const std::optional<std::string>& error) {
                               // A failure without a text is stored as "none", so it still counts
                               // as a failure below.
                               failure = error.value_or("none");
                               done = true;
                           });
        ASSERT_TRUE(PumpUntil([&] { return done; })) << c.what;
        EXPECT_FALSE(failure) << c.what << ": " << failure.value_or("");
        auto sent = server().Requests("/game-service/api/Prize");
        const auto& last = sent.back();
        EXPECT_EQ(last["method"], "POST") << c.what;
        EXPECT_EQ(last["body"], c.body) << c.what;
        EXPECT_EQ(Header(last, "x-tenant-id"), c.sentTenant) << c.what;
        // Only the public claim marks the prize in the held list. A private tenant's prize is not
        // part of that list, even when the ids are equal as they are here.
        EXPECT_EQ(prize->Pending, c.marksList) << c.what;
        EXPECT_EQ(Actionable(), Id(1)) << "the offer is chosen again only when asked";
    }
    // Searches everything the server reports about prizes and claims, not just the last request.
    const std::string claims = server().Get("/prizes").dump();
    for (const char* secret : {"Mira Okafor", "07700900123", "mira.ig"}) {
        EXPECT_EQ(claims.find(secret), std::string::npos) << secret << " never leaves the device";
        EXPECT_FALSE(log.Contains(secret)) << secret;
    }
}

TEST_F(PrizesWire, APrivateTenantsListUsesThatTenantAndAnEmptyBodyIsAnEmptyList) {
    Seed({PrizeJson(Id(1), "2026-12-21T18:00:00Z")}, "operator-7");
    struct Case {
        const char* what;
        json control;
        size_t prizes;
    } cases[] = {
        {"the seeded list", json(nullptr), 1},
        {"an empty body", {{"tenant", "operator-7"}, {"empty", true}}, 0},
    };
    for (const auto& c : cases) {
        if (!c.control.is_null()) server().Post("/prizes", c.control);
        std::optional<size_t> answered;
        gateway.GetPrizesForSpecificTenant("operator-7",
                                           [&](const auto& list) {
                                               answered = list.size();
                                               if (!list.empty()) {
                                                   EXPECT_EQ(list[0].TenantId, "") << "callers set it";
                                               }
                                           },
                                           [&](const auto&) { answered = 99; });
        ASSERT_TRUE(PumpUntil([&] { return answered.has_value(); })) << c.what;
        EXPECT_EQ(*answered, c.prizes) << c.what;
        const auto last = server().Requests("/game-service/api/Prize").back();
        EXPECT_EQ(Header(last, "x-tenant-id"), "operator-7") << c.what;
        // This list request carries a correlation id, whereas the weekly position request is
        // expected to have none.
        EXPECT_TRUE(Header(last, "x-correlation-id")) << c.what;
    }
    EXPECT_TRUE(gateway.Prizes().empty()) << "a tenant's prizes stay out of the public list";
}

}  // namespace
