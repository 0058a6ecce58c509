/*
 * Checks how contest status, player status and client configuration are read from server replies,
 * and how version numbers decide whether an update is needed. Requests go to a scripted HTTP rig,
 * where the test looks at what was sent and then supplies the answer or a lost connection by
 * index. Most tests are tables of reply text and expected result, including odd casing, missing
 * fields and unreadable versions. A failure without any response reaches the caller as an error
 * without text.
 */
#include <gtest/gtest.h>

#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/interactor/GetServerConfig.h"
#include "server/interactor/SoftwareVersionComparer.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Gateway::Communication::MicroServices::GameStatus;
using Korvane::Gateway::Communication::MicroServices::GameStatusInfo;
using Korvane::Gateway::Communication::MicroServices::GameStatusServiceGateway;
using Korvane::Gateway::Communication::MicroServices::PlayerStatus;
using ServerTests::ServerRig;

const char* GameId = "3f2504e0-4f89-11d3-9a0c-0305e82c3301";

std::optional<Korvane::Entity::GameInfoEntity> Game(const std::string& id = GameId) {
    return Korvane::Entity::GameInfoEntityCodec::ReadText(R"({"id":")" + id + R"(","tenantId":"korvane"})");
}

// Collects what the two callbacks deliver. An error still at "unset" means that the failure
// callback did not run, which nullopt could not show because it stands for a lost connection.
struct Status {
    std::optional<GameStatusInfo> info;
    std::optional<std::string> error = "unset";
};

class StatusTest : public ::testing::Test {
protected:
    StatusTest() {
        gateway.Setup(rig.api);
        rig.prefs.SetString("AccessToken", "acc");
        rig.api.SetCurrentTenantId("tenant-s");
    }
    // Sends one query and answers it at once; a status of nullopt plays a lost connection. The
    // callbacks refer to the local result, which works because the answer arrives before the
    // method returns.
    Status Ask(bool inMatch, std::optional<int> status, const std::string& body) {
        Status s;
        auto ok = [&](const GameStatusInfo& i) { s.info = i; };
        auto err = [&](const std::optional<std::string>& e) { s.error = e; };
        if (inMatch) {
            gateway.GetGameStatusInMatch(Game(), ok, err);
        } else {
            gateway.GetGameStatusInLobby(Game(), ok, err);
        }
        // The rig keeps the requests of earlier cases, so the one just sent is the last and not
        // number 0.
        size_t i = rig.http.Count() - 1;
        if (status) {
            rig.http.Respond(i, *status, body);
        } else {
            rig.http.FailNoResponse(i);
        }
        return s;
    }

    ServerRig rig;
    TestSupport::LogCapture log;
    GameStatusServiceGateway gateway;
};

TEST_F(StatusTest, QueriesGoToTheContestsAddressWithTheSignedInHeaders) {
    // If the codec refused this text, the queries would take the invalid-contest path and there
    // would be no request to inspect.
    ASSERT_TRUE(Game().has_value());
    gateway.GetGameStatusInMatch(Game(), {}, {});
    gateway.GetGameStatusInLobby(Game(), {}, {});
    EXPECT_EQ(rig.http.Request(0).url, std::string("https://api.korvane.test/game-service/api/game/") + GameId + "/statusforplayer");
    EXPECT_EQ(rig.http.Request(1).url, std::string("https://api.korvane.test/game-service/api/game/") + GameId + "/status");
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(rig.http.Request(i).headers.Get("x-tenant-id"), "tenant-s");
        EXPECT_EQ(rig.http.Request(i).headers.Get("Authorization"), "Bearer acc");
    }
}

// The failure arrives during the call itself, with a different text for each query, and nothing is
// sent.
TEST_F(StatusTest, InvalidContestFailsAtOnceWithoutARequest) {
    Status match, lobby;
    gateway.GetGameStatusInMatch(std::nullopt, {}, [&](const std::optional<std::string>& e) { match.error = e; });
    gateway.GetGameStatusInLobby(std::nullopt, {}, [&](const std::optional<std::string>& e) { lobby.error = e; });
    EXPECT_EQ(match.error, "Invalid game info when getting game status in match");
    EXPECT_EQ(lobby.error, "Invalid game info when getting game status in lobby");
    EXPECT_EQ(rig.http.Count(), 0u);
}

// Field names are accepted in two casings, but the status text must match exactly: "In match"
// gives InMatch, while "in match" ends as GameOver. An empty Records also gives GameOver, whereas
// a reply without Records is an error.
TEST_F(StatusTest, PlayerStatusAnswers) {
    struct Case {
        std::optional<int> status;
        std::string body;
        std::optional<PlayerStatus> player;
        std::optional<std::string> error;
    } cases[] = {
        {200, R"({"Records":{"PlayerStatus":"In match"}})", PlayerStatus::InMatch, "unset"},
        {200, R"({"records":{"playerStatus":"Waiting opponent"}})", PlayerStatus::WaitingOpponent, "unset"},
        {200, R"({"Records":{"PlayerStatus":"Waiting for redeeming golden life"}})", PlayerStatus::WaitingForRedeemingGoldenLife, "unset"},
        {200, R"({"Records":{"PlayerStatus":"Winner"}})", PlayerStatus::Winner, "unset"},
        {200, R"({"Records":{"PlayerStatus":"ReConnectedWhileInMatch"}})", PlayerStatus::ReconnectedWhileInMatch, "unset"},
        {200, R"({"Records":{"PlayerStatus":"in match"}})", PlayerStatus::GameOver, "unset"},
        {200, R"({"Records":{}})", PlayerStatus::GameOver, "unset"},
        {200, R"({})", std::nullopt, "Player status returned empty"},
        {401, "", std::nullopt, "Session expired"},
        {std::nullopt, "", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        auto s = Ask(true, c.status, c.body);
        // The table's player value decides which callback is expected; for successes its error
        // column is not compared.
        if (c.player) {
            ASSERT_TRUE(s.info) << c.body;
            EXPECT_EQ(s.info->PlayerStatus, *c.player) << c.body;
            // The in-match query fills in the player status and leaves the contest status at Na.
            EXPECT_EQ(s.info->GameStatus, GameStatus::Na);
        } else {
            EXPECT_FALSE(s.info);
            EXPECT_EQ(s.error, c.error) << c.body;
        }
    }
}

// Three texts lead to Started, and a text that is not recognised, such as "started" in lower case,
// gives Na and cannot be joined. Unlike the player query, a reply without Records is still a
// success here.
TEST_F(StatusTest, ContestStatusAnswersAndJoinability) {
    struct Case {
        std::string raw;  // empty: no Records
        GameStatus status;
        bool joinable;
    } cases[] = {
        {"Lobby opened", GameStatus::LobbyOpened, true}, {"Starting", GameStatus::Starting, true},
        {"Started", GameStatus::Started, true},          {"In Progress", GameStatus::Started, true},
        {"Match Initialization", GameStatus::Started, true}, {"Finished", GameStatus::Finished, false},
        {"Not started", GameStatus::NotStarted, false},  {"started", GameStatus::Na, false},
        {"", GameStatus::Na, false},
    };
    for (const auto& c : cases) {
        auto s = Ask(false, 200, c.raw.empty() ? "{}" : R"({"Records":{"Status":")" + c.raw + R"("}})");
        ASSERT_TRUE(s.info) << c.raw;
        EXPECT_EQ(s.info->GameStatus, c.status) << c.raw;
        EXPECT_EQ(s.info->IsContestJoinable, c.joinable) << c.raw;
        // The lobby query does not carry a player status, so the field stays at InMatch; it must
        // not be read as an answer.
        EXPECT_EQ(s.info->PlayerStatus, PlayerStatus::InMatch);
    }
    // These four states may join again; GameOver and Winner below may not.
    for (auto p : {PlayerStatus::InMatch, PlayerStatus::WaitingOpponent, PlayerStatus::WaitingForRedeemingGoldenLife,
                   PlayerStatus::ReconnectedWhileInMatch}) {
        EXPECT_TRUE(gateway.CheckIfPlayerStatusCanJoin(p));
    }
    EXPECT_FALSE(gateway.CheckIfPlayerStatusCanJoin(PlayerStatus::GameOver));
    EXPECT_FALSE(gateway.CheckIfPlayerStatusCanJoin(PlayerStatus::Winner));
    // The error text is taken from the title in the reply body.
    EXPECT_EQ(Ask(false, 503, R"({"title":"Down"})").error, "Down");
}

TEST(SoftwareVersionComparerTest, ComparesDottedVersionsAndNeverLocksOutOnUnreadableText) {
    struct Case {
        const char* allowed;
        const char* local;
        bool behind;
    } cases[] = {
        {"1.5.0", "1.4.9", true},   {"1.5.0", "1.5.0", false}, {"1.5.0", "1.5", true},
        {"1.9.9", "2.0.0", false},  {"1.9", "1.10", false},    {"1.10", "1.9", true},
        {"1.2.3.4", "1.2.3", true}, {"1.2.3", "1.2.3.0", false}, {" 2.0 ", "1.9.9.9", true},
        // Unreadable on either side: no update is asked for.
        {"", "1.0", false},         {"1.5.0", "", false},      {"1", "0.1", false},
        {"1.5.0", "1.4-beta", false}, {"v2.0", "1.0", false},  {"1.2.3.4.5", "1.0", false},
        {"1..2", "1.0", false},     {"99999999999.0", "1.0", false}, {"-1.0", "0.0", false},
    };
    for (const auto& c : cases) {
        TestSupport::LogCapture log;
        Korvane::Interactor::SoftwareVersionComparer comparer(c.allowed, c.local);
        EXPECT_EQ(comparer.IsLocalVersionBehind(), c.behind) << c.allowed << " vs " << c.local;
        // The configuration must give the same answer as the comparer for the same pair, or the
        // update prompt would follow a different rule.
        Korvane::Interactor::ServerConfig config;
        config.allowedClientVersion = c.allowed;
        config.localVersion = c.local;
        EXPECT_EQ(config.IsClientInNeedOfUpdate(), c.behind);
    }
}

// The loop runs the successful read once per platform with a fresh rig; the part after it covers
// the two kinds of failure.
TEST(ServerConfigTest, ClientInfoIsReadForThisPlatformWithOnlyTenantAndCorrelationHeaders) {
    for (bool android : {false, true}) {
        ServerRig rig;
        TestSupport::LogCapture log;
        Korvane::Gateway::ServerConfigServerGateway gateway;
        gateway.Setup(rig.api);
        gateway.isAndroid = android;
        // Lies between the two minimums in the reply, 1.3.0 for iOS and 1.5.0 for Android. An
        // update is therefore needed on Android alone, and mixing up the two fields would turn the
        // result round.
        gateway.appVersionOverride = "1.4.0";
        Korvane::Interactor::GetServerConfig get;
        get.Setup(gateway);
        rig.api.SetCurrentTenantId("korvane-public");
        std::optional<Korvane::Interactor::ServerConfig> config;
        EXPECT_FALSE(gateway.Config());
        get.Get([&](const Korvane::Interactor::ServerConfig& c) { config = c; }, {});
        const auto& request = rig.http.Last();
        EXPECT_EQ(request.url, "https://api.korvane.test/supporting-service/api/clientinfo");
        std::vector<std::string> names;
        for (const auto& [n, v] : request.headers) names.push_back(n);
        // The exact list shows that no Authorization header is sent, and it fixes the order of the
        // headers too.
        EXPECT_EQ(names, (std::vector<std::string>{"x-tenant-id", "x-correlation-id", "x-parent-id"}));
        rig.http.Respond(0, 200,
                         R"({"Records":{"AndroidMinimumAllowedClientVersion":"1.5.0","IosMinimumAllowedClientVersion":"1.3.0",)"
                         R"("IsInMaintenanceMode":true,"Id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"}})");
        ASSERT_TRUE(config);
        EXPECT_EQ(config->allowedClientVersion, android ? "1.5.0" : "1.3.0");
        EXPECT_TRUE(config->IsServerInMaintenance());
        EXPECT_EQ(config->IsClientInNeedOfUpdate(), android);
        // The gateway keeps the configuration after the callback, so later readers need no new
        // request.
        ASSERT_TRUE(gateway.Config());
        EXPECT_EQ(gateway.Config()->allowedClientVersion, config->allowedClientVersion);
    }
    ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::ServerConfigServerGateway gateway;
    gateway.Setup(rig.api);
    Korvane::Interactor::GetServerConfig get;
    get.Setup(gateway);
    std::vector<std::optional<std::string>> failures;
    // Both requests are open at the same time and are answered afterwards by index, one with a
    // server error and one with no response.
    for (int i = 0; i < 2; ++i) get.Get({}, [&](const std::optional<std::string>& e) { failures.push_back(e); });
    rig.http.Respond(0, 500, R"({"title":"Maintenance window"})");
    rig.http.FailNoResponse(1);
    EXPECT_EQ(failures, (std::vector<std::optional<std::string>>{"Maintenance window", std::nullopt}));
    EXPECT_TRUE(log.Contains("[GetServerConfig] Error getting server configuration: Maintenance window"));
    // A failed read leaves the gateway without a configuration, not with a default one.
    EXPECT_FALSE(gateway.Config());
}

}  // namespace
