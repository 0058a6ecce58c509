/*
 * Tests the path of an analytics report from the event bus through two routers to two journals of
 * JSON lines on disk, and the journal's own file handling. The fixture joins the routers, the
 * wrapper and the journals to in-memory preferences, a fake user and a virtual clock, and the
 * tests judge the outcome mostly by reading the files back. Counters in the fixture make a read
 * return just what was written since the previous one, so the order of reports and reads matters.
 * The version and start-up tests also depend on values kept in the preferences from one report to
 * the next.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "engine/prefs/MemoryPreferences.h"
#include "telemetry/entity/TelemetryDeviceId.h"
#include "telemetry/gateway/AttributionJournal.h"
#include "telemetry/gateway/JsonLinesJournal.h"
#include "telemetry/gateway/ProductAnalyticsJournal.h"
#include "telemetry/interactor/AnalyticsWrapper.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportToAttribution.h"
#include "telemetry/interactor/ReportToProductAnalytics.h"
#include "telemetry/interactor/SendEventsToAttribution.h"
#include "telemetry/interactor/StartAnalyticsTracking.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;
using namespace Korvane::Interactor;
using nlohmann::json;

// A file that cannot be opened gives an empty list, as the first getline fails. json::parse throws
// on a malformed or empty line, so a half-written record fails the test.
std::vector<json> Lines(const std::filesystem::path& file) {
    std::vector<json> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
    return lines;
}

// The bus with both routers, the wrapper on the product-analytics journal and the attribution use case on
// its journal, in a temporary data folder.
class Analytics : public ::testing::Test {
protected:
    // Each router is connected after the use case it feeds has been set up and initialized. The
    // line counts are taken last, so that anything written during the set-up stays out of a test's
    // first read.
    Analytics() {
        user.buildVersion = 42;
        wrapper.Setup(productJournal, prefs, &user, &activeGame, nullptr, "3f9c1e7a5b2d8f6e0c4a9b7d1e3f5a82", "1.0.0");
        wrapper.Initialize();
        product.Inject(bus, wrapper);
        product.OnInjected();
        // Maps action names to event tokens. The token of ContestFinished is expected right after
        // that of OnShowEliminated or OnShowWon, so one such report gives two tokens.
        attribution.Setup(attributionJournal, nullptr, "q7vm2xk9tw4h",
                          {{"SendJoinButtonClicked", "k3nq8w"}, {"OnShowFindingOpponent", "r5tz2m"},
                           {"OnShowEliminated", "v9hx4c"}, {"OnShowWon", "m6gs1b"}, {"ContestFinished", "p2wd7j"},
                           {"Registered", "t8fy3n"}});
        attribution.Initialize();
        attributionRouter.Inject(bus, attribution);
        attributionRouter.OnInjected();
        productLines = Lines(productJournal.File()).size();
        attributionLines = Lines(attributionJournal.File()).size();
    }
    // Runs against the order of the set-up: each router is disposed before the use case it feeds.
    ~Analytics() override {
        attributionRouter.Dispose();
        attribution.Dispose();
        product.Dispose();
        wrapper.Dispose();
    }

    // The journal lines written since the last call.
    std::vector<json> NewProductLines() {
        // With 3 lines counted earlier and 5 in the file now, the last 2 are returned and the
        // count becomes 5. The file must not shrink between two calls, or the start would lie past
        // the end.
        auto all = Lines(productJournal.File());
        std::vector<json> fresh(all.begin() + static_cast<long>(productLines), all.end());
        productLines = all.size();
        return fresh;
    }
    // Returns the tokens of TrackEvent lines alone, but the count moves past lines of other
    // operations too, so they are not looked at again.
    std::vector<std::string> NewAttributionTokens() {
        auto all = Lines(attributionJournal.File());
        std::vector<std::string> tokens;
        for (size_t i = attributionLines; i < all.size(); ++i) {
            if (all[i]["operation"] == "TrackEvent") tokens.push_back(all[i]["event"]);
        }
        attributionLines = all.size();
        return tokens;
    }
    // Joins operation, event and properties of each line into one comparable text. dump() keeps
    // the JSON form, so a text event stands in quotes and a null one reads null, as in "Reset null
    // {}; ".
    static std::string Describe(const std::vector<json>& lines) {
        std::string out;
        for (const auto& l : lines) out += l["operation"].get<std::string>() + " " + l["event"].dump() + " " + l["properties"].dump() + "; ";
        return out;
    }

    TestSupport::TestLoop loop;
    TestSupport::TempFolder folder;
    TestSupport::LogCapture log;
    Engine::MemoryPreferences prefs;
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::ActiveGameInfoGateway activeGame;
    // The journals take the folder's path and the loop's clock while they are constructed, so
    // folder and loop must stay declared above them. Members are destroyed in reverse order, so
    // both also outlive the journals.
    Korvane::Gateway::ProductAnalyticsJournal productJournal{folder.Path(), loop.Clock()};
    Korvane::Gateway::AttributionJournal attributionJournal{folder.Path(), loop.Clock()};
    Tracking::ReportEvent bus;
    Tracking::AnalyticsWrapper wrapper;
    Tracking::ProductAnalytics::ReportToProductAnalytics product;
    SendEventsToAttribution attribution;
    Tracking::Attribution::ReportToAttribution attributionRouter;
    size_t productLines = 0, attributionLines = 0;
};

// Each report goes out on the one bus that both routers listen to, and each case states what both
// journals receive, so an event that also reaches the wrong service fails its case.
TEST_F(Analytics, EachBusRecordReachesTheServicesItsTypeAndNameSelect) {
    struct Case {
        const char* what;
        std::function<void()> report;
        std::string product;                   // the journal lines, described
        std::vector<std::string> attribution;  // the event tokens
    };
    // A Ui event keeps its own name, and without a parameter the name is repeated under the key
    // Event. Network, GameState and Correlation records reach neither journal. Actions are picked
    // by exact name, and some are written under another one: LogVersionEventWithBuildNumber
    // becomes AppOpen.
    const Case cases[] = {
        {"name-only Ui", [&] { bus.Report("Lost focus", TelemetryEventType::Ui); },
         R"(Track "Lost focus" {"Event":"Lost focus"}; )", {}},
        {"Ui with a parameter", [&] { bus.Report("ButtonTap", "ButtonPath", "S/P/B", TelemetryEventType::Ui); },
         R"(Track "ButtonTap" {"ButtonPath":"S/P/B"}; )", {}},
        {"Network", [&] { bus.Report("E280", "error", "x", TelemetryEventType::Network); }, "", {}},
        {"GameState", [&] { bus.Report("x", TelemetryEventType::GameState); }, "", {}},
        {"Correlation", [&] { bus.ReportCorrelation("Send move: Rock", "a", "b", "", "", "", {}, {}); }, "", {}},
        {"AppOpen whatever the parameter", [&] { bus.ReportAction("LogVersionEventWithBuildNumber", "Other"); },
         R"(Track "AppOpen" {"BuildNumber":42}; )", {}},
        {"contest event without a contest", [&] { bus.ReportAction("LogContestSpecificEvent", "Victory"); },
         R"(Track "GP-Victory" {"BuildNumber":42}; )", {}},
        {"names are case-sensitive", [&] { bus.ReportAction("logversioneventwithbuildnumber", std::nullopt); }, "", {}},
        {"unknown action", [&] { bus.ReportAction("NoSuchAction", "x"); }, "", {}},
        {"registration alias", [&] { bus.ReportAction("UserRegistered", "u-1"); }, R"(Alias "u-1" {}; )", {}},
        {"reset", [&] { bus.ReportAction("ResetTracking", "Logout"); }, R"(Track "Logout" {}; Reset null {}; )", {}},
        {"join", [&] { bus.ReportAction("SendJoinButtonClicked", std::nullopt); }, "", {"k3nq8w"}},
        {"finding opponent", [&] { bus.ReportAction("OnShowFindingOpponent", std::nullopt); }, "", {"r5tz2m"}},
        {"eliminated", [&] { bus.ReportAction("OnShowEliminated", std::nullopt); }, "", {"v9hx4c", "p2wd7j"}},
        {"won", [&] { bus.ReportAction("OnShowWon", "ignored"); }, "", {"m6gs1b", "p2wd7j"}},
        {"attribution names are case-sensitive", [&] { bus.ReportAction("onshowwon", std::nullopt); }, "", {}},
    };
    // The cases share one fixture, so both journals are read after each of them, even where
    // nothing is expected. Otherwise leftover lines would be counted against the next case.
    for (const auto& c : cases) {
        c.report();
        EXPECT_EQ(Describe(NewProductLines()), c.product) << c.what;
        EXPECT_EQ(NewAttributionTokens(), c.attribution) << c.what;
    }
}

TEST_F(Analytics, ResetGivesANewAnonymousIdentityThatIsNeverTheDeviceIdentifier) {
    bus.Report("a", TelemetryEventType::Ui);
    bus.ReportAction("ResetTracking", "PS-UserDeleteComplete");
    bus.Report("b", TelemetryEventType::Ui);
    auto lines = NewProductLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0]["anonymousId"], lines[1]["anonymousId"]);
    EXPECT_NE(lines[1]["anonymousId"], lines[3]["anonymousId"]);
    EXPECT_EQ(lines[3]["anonymousId"].get<std::string>().size(), 36u);
}

// The prefix follows the tenant of the contest that is active when the event is reported:
// operator-tenant gives PG, korvane gives GP. The case table above shows GP for no contest at all.
TEST_F(Analytics, APrivateContestPrefixesContestEventsWithPG) {
    auto game = [](std::string tenant) {
        return Korvane::Entity::GameInfoEntity(*Engine::Guid::Parse("11111111-2222-3333-4444-555555555555"),
                                               std::move(tenant), std::nullopt, {}, "", std::nullopt, std::nullopt,
                                               std::nullopt, "", std::nullopt);
    };
    // Both reports are made before the single read, so the expected text also fixes their order.
    activeGame.SetActiveGame(game("operator-tenant"));
    bus.ReportAction("LogContestSpecificEvent", "JoinLobby");
    activeGame.SetActiveGame(game("korvane"));
    bus.ReportAction("LogContestSpecificEvent", "PlaysGame");
    EXPECT_EQ(Describe(NewProductLines()),
              R"(Track "PG-JoinLobby" {"BuildNumber":42}; Track "GP-PlaysGame" {"BuildNumber":42}; )");
}

// The stored version decides the event against the 1.0.0 of the set-up: none stored gives Install,
// 0.9.0 gives Update, an equal one gives nothing. The report also stores the current version,
// which is why an immediate repeat is silent.
TEST_F(Analytics, InstallThenNothingThenUpdateAndInstallAgainAfterTheVersionWipe) {
    // Reading inside the helper uses up the new lines, so each expectation sees the outcome of its
    // own report.
    auto versionEvent = [&] {
        bus.ReportAction("LogVersionUpdateEvents", std::nullopt);
        return Describe(NewProductLines());
    };
    EXPECT_EQ(versionEvent(), R"(Track "Install" {"BuildNumber":42}; )");
    EXPECT_EQ(prefs.GetString("cachedVersionForAnalytics"), "1.0.0");
    EXPECT_EQ(versionEvent(), "");
    prefs.SetString("cachedVersionForAnalytics", "0.9.0");
    EXPECT_EQ(versionEvent(), R"(Track "Update" {"BuildNumber":42}; )");
    EXPECT_EQ(versionEvent(), "");
    prefs.DeleteAll();  // the start-up sequence's wipe when the version changed
    EXPECT_EQ(versionEvent(), R"(Track "Install" {"BuildNumber":42}; )");
}

// A further StartAnalyticsTracking on the same preferences plays the next run of the app. A start
// reports the event name the previous run left in the preferences, then AppOpen, and leaves
// AppClose for the run after it. StoreEvent replaces that name, so the second start reports
// GP-LeaveLobby and the third AppClose.
TEST_F(Analytics, ARunKilledInAPublicLobbyIsReportedAtTheNextStartThenAppClose) {
    Communication::StartAnalyticsTracking start;
    start.Inject(bus);
    start.Initialize();  // first start: nothing stored yet
    EXPECT_EQ(Describe(NewProductLines()), R"(Track "AppOpen" {"BuildNumber":42}; )");
    EXPECT_EQ(prefs.GetString("cachedAnalytics"), "AppClose");

    bus.ReportAction("StoreEvent", "GP-LeaveLobby");  // the lobby was joined, then the app was killed
    // Storing an event writes nothing to the journal; it appears at the next start.
    EXPECT_EQ(Describe(NewProductLines()), "");
    Communication::StartAnalyticsTracking next;
    next.Inject(bus);
    next.Initialize();
    EXPECT_EQ(Describe(NewProductLines()), R"(Track "GP-LeaveLobby" {}; Track "AppOpen" {"BuildNumber":42}; )");

    Communication::StartAnalyticsTracking third;  // a run that ended without storing anything else
    third.Inject(bus);
    third.Initialize();
    EXPECT_EQ(Describe(NewProductLines()), R"(Track "AppClose" {}; Track "AppOpen" {"BuildNumber":42}; )");
}

// Having no source for the token and having one that answers without a token are separate paths,
// and each logs a warning. The count of 2 below covers both, since the log gathers from the start
// of the test.
TEST_F(Analytics, ThePushTokenReachesAttributionOnlyAsAHashAndAMissingOneIsAWarning) {
    attribution.TryToSendPushTokenForUninstallTracking();  // no push library wired
    EXPECT_TRUE(log.Contains("[Attribution] Device not registered for push notifications. No push token found"));
    std::optional<std::string> token;
    // The callback captures token by reference, so assigning it later changes the answer without
    // setting the source again.
    attribution.SetPushDeviceIds([&](auto answer) { answer(std::string("push-user"), token); });
    attribution.TryToSendPushTokenForUninstallTracking();
    EXPECT_EQ(log.Count(Engine::LogType::Warning), 2u);
    token = "device-push-token-1";
    attribution.TryToSendPushTokenForUninstallTracking();
    EXPECT_TRUE(log.Contains("[Attribution] Will set device token"));
    EXPECT_TRUE(log.Contains("[Attribution] Push token sent successfully"));
    auto lines = Lines(attributionJournal.File());
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["operation"], "SetDeviceToken");
    EXPECT_EQ(lines.back()["event"], Korvane::Entity::Telemetry::TelemetryDeviceId::Hash("device-push-token-1"));
    // The whole file is searched as raw text, so the plain token would be found in whatever line
    // or field it stood.
    std::ifstream in(attributionJournal.File());
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(text.find("device-push-token-1"), std::string::npos);
}

TEST_F(Analytics, TheAttributionJournalAnswersTheConfigurationsCallbacks) {
    // This message dates from the fixture's constructor, where attribution is initialized; log is
    // declared early enough to catch it.
    EXPECT_TRUE(log.Contains("[Attribution] Session tracked successfully!"));
    bus.ReportAction("SendJoinButtonClicked", std::nullopt);
    EXPECT_TRUE(log.Contains("[Attribution] Event tracked successfully!"));
    EXPECT_TRUE(log.Contains("[Attribution] EventToken: k3nq8w"));
    // A file that cannot be written: the failure callback, without a retry.
    std::filesystem::remove(attributionJournal.File());
    // A folder in the place of the file makes opening it for writing fail, even for a user whose
    // rights would override a read-only file.
    std::filesystem::create_directories(attributionJournal.File());
    bus.ReportAction("OnShowFindingOpponent", std::nullopt);
    EXPECT_TRUE(log.Contains("[Attribution] Event tracking failed!"));
    EXPECT_TRUE(log.Contains("[Attribution] WillRetry: False"));
}

// The 30 records have 56 or 57 characters each, which with their line ends makes 1730 bytes, well
// past the limit of 1000, so the journal has to drop records along the way.
TEST(JsonLinesJournal, IsPrivateToTheUserAndDropsItsOlderHalfPastItsLimit) {
    TestSupport::TempFolder folder;
    // The analytics folder does not exist at this point, so the appends succeed only if the
    // journal makes it.
    Korvane::Gateway::JsonLinesJournal journal(folder.Path() / "analytics" / "j.jsonl", 1000);
    for (int i = 0; i < 30; ++i) ASSERT_TRUE(journal.Append(R"({"n":)" + std::to_string(i) + R"(,"pad":"0123456789012345678901234567890123456789"})"));
    struct stat info {};
    ASSERT_EQ(::stat(journal.File().c_str(), &info), 0);
    // The mask drops the file type and keeps the permission bits; 0600 lets the owner alone read
    // and write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    auto lines = Lines(journal.File());
    EXPECT_LE(std::filesystem::file_size(journal.File()), 1000u);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back()["n"], 29);
    // Record 0 must be gone and record 29 present, and the loop below allows no gap between
    // neighbours. Together they show that whole records were dropped from the front only.
    EXPECT_GT(lines.front()["n"].get<int>(), 0);
    for (size_t i = 1; i < lines.size(); ++i) EXPECT_EQ(lines[i]["n"].get<int>(), lines[i - 1]["n"].get<int>() + 1);
}

}  // namespace
