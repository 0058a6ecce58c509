/*
 * Checks how the user gateway turns the userinfo answer into a user record, an error text,
 * telemetry events and log lines, and how it reads the build number. The fixture stores a token
 * and a tenant, then each profile test starts a refresh and answers the recorded request by hand.
 * Table rows start from one complete set of claims and alter at most one, so a different result
 * traces back to that claim. The gateway keeps its user record between rows, so a row must either
 * clear it or overwrite it.
 */
#include <gtest/gtest.h>

#include "engine/media/Resources.h"
#include "engine/core/IsoDateTime.h"
#include "server/gateway/UserServerGateway.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;
using Korvane::Gateway::UserServerGateway;
using ServerTests::ServerRig;

// Removals run after changes, so a key named in both ends up missing. Keys and values are joined
// without JSON escaping and must not contain quotes or backslashes.
std::string Claims(std::map<std::string, std::string> changes = {}, std::vector<std::string> remove = {}) {
    std::map<std::string, std::string> claims = {
        {"zelk.claim.profile.user.id", "user-1"},
        {"zelk.claim.profile.photo", "https://cdn.test/p.png"},
        {"zelk.claim.profile.user.displayName", "Ann"},
        {UserServerGateway::EmailClaim, "ann@example.test"},
        {"zelk.claim.profile.user.playerId", "5b1c6a5e-0000-4000-8000-000000000001"},
        {"zelk.claim.profile.user.goldenGameLife", "3"},
        {"zelk.claim.profile.user.areMarketingMessagesAllowed", "True"},
        {"zelk.claim.profile.user.handColor", "Black"},
        {"zelk.claim.profile.user.friendCodeExpiresOn", "N/A"},
        {"zelk.claim.profile.user.usedReferral", "false"},
    };
    for (auto& [k, v] : changes) claims[k] = v;
    for (auto& k : remove) claims.erase(k);
    std::string out = "{";
    // While out holds only the opening brace its size is 1 and no comma is written; from the
    // second claim on it is longer.
    for (auto& [k, v] : claims) out += (out.size() > 1 ? "," : "") + std::string("\"") + k + "\":\"" + v + "\"";
    return out + "}";
}

// If neither callback runs, success stays false and error stays empty, a pair that no row of the
// classification table accepts.
struct Read {
    bool success = false;
    std::optional<std::string> error;
};

class UserGatewayTest : public ::testing::Test {
protected:
    UserGatewayTest() {
        gateway.Setup(rig.api, rig.bus);
        gateway.Initialize();
        // Token and tenant are set after Initialize, so the header test also shows that the
        // gateway does not freeze them at setup.
        rig.prefs.SetString("AccessToken", "token-u");
        rig.api.SetCurrentTenantId("tenant-u");
    }
    // The callbacks write to a local by reference, so the rig has to deliver the answer before
    // this method returns. A missing status stands for a request that got no response at all,
    // which differs from a 200 with an empty body.
    Read Answer(std::optional<int> status, std::string body) {
        Read read;
        gateway.RefreshAccountData([&] { read.success = true; }, [&](const std::optional<std::string>& e) { read.error = e; });
        // Requests of earlier rows stay counted, so the one just started is the last. With no
        // request at all the subtraction would wrap around.
        size_t i = rig.http.Count() - 1;
        if (status) {
            rig.http.Respond(i, *status, body);
        } else {
            rig.http.FailNoResponse(i);
        }
        return read;
    }

    // The gateway is declared after the rig, so it is destroyed first, while the api and bus it
    // was set up with still exist.
    ServerRig rig;
    TestSupport::LogCapture log;
    UserServerGateway gateway;
};

TEST_F(UserGatewayTest, ProfileReadUsesTheSignedInHeadersOfTheCurrentTenant) {
    gateway.RefreshAccountData({}, {});
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Get);
    EXPECT_EQ(request.url, "https://api.korvane.test/connect/userinfo");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "tenant-u");
    EXPECT_EQ(request.headers.Get("Authorization"), "Bearer token-u");
    EXPECT_TRUE(request.headers.Has("x-correlation-id"));
}

TEST_F(UserGatewayTest, AnswersAreClassifiedHere) {
    struct Case {
        std::optional<int> status;
        std::string body;
        std::optional<std::string> error;  // none: success
        std::vector<std::string> events;
        // "full" has id and name, "id-only" has the id with an empty name, "empty" is a present
        // record with default fields, and "none" is no record at all. The row without a photo ends
        // as "id-only": the id is already stored when the read stops, the name is not.
        const char* user;  // "full", "none", "id-only", "empty"
    } cases[] = {
        {200, Claims(), std::nullopt, {}, "full"},
        {401, "", "Unauthorized", {"C401"}, "empty"},
        {std::nullopt, "", "UserInfoNullResponse", {"E301"}, "empty"},
        {200, "", "UserInfoNullResponse", {"E301"}, "empty"},
        {500, R"({"title":"boom","status":500})", "exception", {}, "empty"},
        {200, Claims({}, {"zelk.claim.profile.user.displayName"}), "UserProfileIsNotReady", {}, "none"},
        {200, Claims({}, {"zelk.claim.profile.photo"}), "exception", {}, "id-only"},
        {200, R"({"zelk.claim.profile.user.id":{"nested":true}})", "exception", {}, "empty"},
    };
    for (const auto& c : cases) {
        rig.events.Clear();
        // Without this the first row's user-1 would still be there in the second. Clearing leaves
        // a present but empty record, so only the "none" row needs the gateway to drop it.
        gateway.ClearUserData();
        auto read = Answer(c.status, c.body);
        EXPECT_EQ(read.success, !c.error) << c.body;
        EXPECT_EQ(read.error, c.error) << c.body;
        EXPECT_EQ(rig.events.Names(), c.events) << c.body;
        // The 401 and the missing answers carry the same status text; only the event names C401
        // and E301 tell them apart.
        for (const auto& name : c.events) {
            EXPECT_TRUE(rig.events.HasWith(name, TelemetryEventType::Network, "status", "UserinfoIsNullFromReq"));
        }
        for (const auto& e : rig.events.events) EXPECT_EQ(e.Type, TelemetryEventType::Network);
        std::string user = c.user;
        if (user == "none") {
            EXPECT_FALSE(gateway.User().has_value());
        } else {
            ASSERT_TRUE(gateway.User().has_value());
            EXPECT_EQ(gateway.User()->UserId, user == "full" || user == "id-only" ? "user-1" : "");
            EXPECT_EQ(gateway.User()->DisplayName, user == "full" ? "Ann" : "");
        }
    }
    EXPECT_FALSE(rig.reboot.IsRebooting());  // a 401 here neither reboots nor renews
    EXPECT_TRUE(log.Contains("[UserServerGateway] User profile is not ready on server side. It will retry..."));
}

TEST_F(UserGatewayTest, ClaimMapReadsEachField) {
    using Korvane::Entity::IsoDateTime;
    struct Case {
        std::map<std::string, std::string> changes;
        std::vector<std::string> remove;
        std::function<void(const Korvane::Entity::User&)> check;
        // Null means that the log is not checked for this row, not that the read must be silent.
        const char* logged;
    } cases[] = {
        {{}, {}, [](const auto& u) {
             EXPECT_EQ(u.PlayerId, "5b1c6a5e-0000-4000-8000-000000000001");
             EXPECT_EQ(u.Email, "ann@example.test");
             EXPECT_EQ(u.AvatarUrl, "https://cdn.test/p.png");
             EXPECT_EQ(u.ExtraLives, 3);
             EXPECT_TRUE(u.MarketingMessages);
             // Hand names map to numbers by exact case: Black gives 5 and Brown30Percent 3, while
             // black in lower case falls to 0.
             EXPECT_EQ(u.HandType, 5);
             EXPECT_FALSE(u.ReferralExpiresOn);
             EXPECT_FALSE(u.UsedReferral);
             EXPECT_EQ(u.FullName, "");
         }, nullptr},
        {{{"zelk.claim.profile.user.goldenGameLife", "1,250"}}, {}, [](const auto& u) { EXPECT_EQ(u.ExtraLives, 1250); }, nullptr},
        {{{"zelk.claim.profile.user.goldenGameLife", "many"}}, {}, [](const auto& u) { EXPECT_EQ(u.ExtraLives, 0); },
         "Cannot parse extraLivesData, data: many"},
        {{{"zelk.claim.profile.user.areMarketingMessagesAllowed", "FALSE"}}, {}, [](const auto& u) { EXPECT_FALSE(u.MarketingMessages); }, nullptr},
        {{{"zelk.claim.profile.user.areMarketingMessagesAllowed", "yes"}}, {}, [](const auto& u) { EXPECT_FALSE(u.MarketingMessages); },
         "Cannot parse marketingMessagesData, data: yes"},
        {{{"zelk.claim.profile.user.handColor", "Brown30Percent"}}, {}, [](const auto& u) { EXPECT_EQ(u.HandType, 3); }, nullptr},
        {{{"zelk.claim.profile.user.handColor", "black"}}, {}, [](const auto& u) { EXPECT_EQ(u.HandType, 0); }, nullptr},
        {{}, {"zelk.claim.profile.user.usedReferral"}, [](const auto& u) { EXPECT_TRUE(u.UsedReferral); }, nullptr},
        {{{"zelk.claim.profile.user.usedReferral", "False"}}, {}, [](const auto& u) { EXPECT_FALSE(u.UsedReferral); }, nullptr},
        {{{"zelk.claim.profile.user.usedReferral", "nope"}}, {}, [](const auto& u) { EXPECT_FALSE(u.UsedReferral); },
         "Cannot parse usedReferralData, data: nope"},
        {{{"zelk.claim.profile.user.friendCodeExpiresOn", "2030-01-02T03:04:05Z"}}, {},
         [](const auto& u) { EXPECT_EQ(u.ReferralExpiresOn, IsoDateTime::Parse("2030-01-02T03:04:05Z")); }, nullptr},
        // No zone: the device's local clock (two hours ahead of UTC here).
        {{{"zelk.claim.profile.user.friendCodeExpiresOn", "2030-01-02T03:04:05"}}, {},
         [](const auto& u) { EXPECT_EQ(u.ReferralExpiresOn, IsoDateTime::Parse("2030-01-02T01:04:05Z")); }, nullptr},
        {{{"zelk.claim.profile.user.friendCodeExpiresOn", "next week"}}, {},
         [](const auto& u) { EXPECT_FALSE(u.ReferralExpiresOn); }, "Cannot parse date for ReferralExpiresOn, data: next week"},
    };
    // The offset makes the two date forms differ: 03:04:05 without a zone becomes 01:04:05Z, while
    // the row ending in Z keeps its hour. At offset zero both would give the same result.
    rig.loop.Clock().SetOffset(std::chrono::hours(2));
    for (const auto& c : cases) {
        TestSupport::LogCapture caseLog;
        // Subscribed anew for each row. The count of one below shows both that a read publishes
        // once and that subscribing does not replay the previous row's record.
        TestSupport::StreamRecorder<Korvane::Entity::User> updates(gateway.OnUserDataUpdated());
        auto read = Answer(200, Claims(c.changes, c.remove));
        // In these rows an unreadable value does not fail the read: "many" gives 0 lives and a log
        // line, and success still runs. A missing usedReferral reads as true, but an unreadable
        // one as false.
        EXPECT_TRUE(read.success);
        ASSERT_TRUE(gateway.User().has_value());
        c.check(*gateway.User());
        ASSERT_EQ(updates.Count(), 1u);
        EXPECT_EQ(updates.Last(), *gateway.User());
        if (c.logged) {
            EXPECT_TRUE(caseLog.Contains(c.logged)) << c.logged;
        }
    }
}

TEST_F(UserGatewayTest, ClearEmitsAnEmptyRecordAndHandNamesReadBothWays) {
    Answer(200, Claims());
    // The recorder starts after the read, so the single update it counts comes from the clear.
    TestSupport::StreamRecorder<Korvane::Entity::User> updates(gateway.OnUserDataUpdated());
    gateway.ClearUserData();
    ASSERT_EQ(updates.Count(), 1u);
    EXPECT_EQ(updates.Last(), Korvane::Entity::User{});
    EXPECT_EQ(*gateway.User(), Korvane::Entity::User{});
    EXPECT_EQ(UserServerGateway::GetHandTypeFromRawData("White"), 1);
    EXPECT_EQ(UserServerGateway::GetHandTypeFromRawData(""), 0);
    EXPECT_EQ(gateway.ApplicationBuildVersion(), 0);  // no build number resource in the tests
}

TEST_F(UserGatewayTest, BuildNumberResourceReadsAsADecimalNumber) {
    struct Case {
        // Whitespace around the number is dropped, but the rest must be a whole number: "12a" and
        // "1.5" give 0 rather than 12 or 1.
        const char* text;
        int expected;
    } cases[] = {{"1234", 1234}, {"1234\n", 1234}, {" 77\r\n", 77}, {"12a", 0}, {"", 0}, {"\n", 0}, {"1.5", 0}};
    auto& resources = Engine::Resources::Shared();
    for (const auto& c : cases) {
        std::string text = c.text;
        // The same name is registered again for each row, so the gateway has to read the resource
        // on every call; a remembered 1234 would fail the 77 row.
        resources.Register<std::string>("BuildNumber", [text] { return std::make_shared<std::string>(text); });
        EXPECT_EQ(gateway.ApplicationBuildVersion(), c.expected) << c.text;
    }
    // The name is registered but its loader yields nothing. This registration stays in the shared
    // registry, and its result of 0 also fits the test above, whichever runs first.
    resources.Register<std::string>("BuildNumber", [] { return std::shared_ptr<std::string>(); });
    EXPECT_EQ(gateway.ApplicationBuildVersion(), 0);
}

}  // namespace
