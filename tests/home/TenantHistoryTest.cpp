/*
 * Checks how the history of joined tenants is written, pruned by age and read back. Each test
 * places the clock with At and then saves or reads through the history. A read is not passive: it
 * drops entries older than two hours and stores the shortened list, so a call to Tenants() changes
 * what Stored() returns afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/IsoDateTime.h"
#include "engine/core/VirtualClock.h"
#include "engine/prefs/MemoryPreferences.h"
#include "home/interactor/CachePrivateTenantHistory.h"

namespace HomeTests {
namespace {

using Korvane::Interactor::Game::CachePrivateTenantHistory;
using namespace std::chrono_literals;

// The history store on in-memory preferences and a clock the test sets.
class TenantHistoryTest : public ::testing::Test {
protected:
    void SetUp() override { history.Setup(preferences, clock, nullptr); }
    // The local time of day on the test's day, in the clock's zone.
    void At(int hour, int minute, std::chrono::seconds offset = 1h) {
        // The offset is subtracted to turn local time into an instant: 10:00 at one hour ahead is
        // set as 09:00 UTC.
        clock.SetOffset(offset);
        clock.Set(Engine::UtcTime(std::chrono::sys_days{std::chrono::year{2026} / 3 / 29}) + std::chrono::hours(hour) +
                  std::chrono::minutes(minute) - offset);
    }
    std::vector<std::string> Tenants() {
        std::vector<std::string> out;
        for (const auto& entry : history.GetRecentTenantHistory().tenantHistory) out.push_back(entry.tenantId);
        return out;
    }
    // Reads the raw text past the history, so looking at it prunes nothing.
    std::string Stored() const { return preferences.GetString(CachePrivateTenantHistory::CachedPrivateTenantDataKey); }

    // Declared before the history that is set up with them, so the preferences and the clock
    // outlive it.
    Engine::MemoryPreferences preferences;
    Engine::VirtualClock clock;
    CachePrivateTenantHistory history;
};

TEST_F(TenantHistoryTest, AJoinAgainRefreshesTheEntryAndAReadMoreThanTwoHoursLaterPrunesIt) {
    EXPECT_FALSE(history.HasTenantHistoryData());
    At(10, 0);
    history.SaveNewTenant("club");
    At(10, 30);
    history.SaveNewTenant("harbour");
    At(11, 30);
    history.SaveNewTenant("club");
    EXPECT_EQ(Tenants(), (std::vector<std::string>{"club", "harbour"})) << "one entry per tenant, first-join order";
    EXPECT_NE(Stored().find("\"timeStamp\":\"2026-03-29T11:30:00+01:00\""), std::string::npos) << Stored();

    // The club entry counts from its second join at 11:30 and is 1 h old here.
    At(12, 30);
    EXPECT_EQ(Tenants(), (std::vector<std::string>{"club", "harbour"})) << "harbour is exactly 2 h old and stays";
    // Now the club entry is 2 h 1 min old and harbour 3 h 1 min, so both go.
    At(13, 31);
    EXPECT_TRUE(Tenants().empty());
    EXPECT_TRUE(history.HasTenantHistoryData()) << "the key stays, with an empty list";
    EXPECT_EQ(Stored(), R"({"tenantHistory":[]})");
}

TEST_F(TenantHistoryTest, AReadKeepsOnlyTheEntriesOfTheLastTwoHoursAndSavesThemBack) {
    // This is 14:00 UTC. Entries a and b are the same instant, 11:00 UTC, written with different
    // offsets, and both are 3 h old. Entry c is 13:00 UTC and 1 h old, so it alone stays, with its
    // text unchanged.
    At(15, 0);
    preferences.SetString(CachePrivateTenantHistory::CachedPrivateTenantDataKey,
                          R"({"tenantHistory":[{"tenantId":"a","timeStamp":"2026-03-29T12:00:00+01:00"},)"
                          R"({"tenantId":"b","timeStamp":"2026-03-29T11:00:00Z"},)"
                          R"({"tenantId":"c","timeStamp":"2026-03-29T14:00:00+01:00"}]})");
    EXPECT_EQ(Tenants(), std::vector<std::string>{"c"});
    EXPECT_EQ(Stored(), R"({"tenantHistory":[{"tenantId":"c","timeStamp":"2026-03-29T14:00:00+01:00"}]})");
}

TEST_F(TenantHistoryTest, AgesAreTakenBetweenInstantsAcrossAChangeOfTheZoneOffset) {
    // Joined at 01:30 winter time; the clocks go forward an hour at 02:00. At 04:00 summer time only 1.5 h have
    // passed (the clock times differ by 2.5 h).
    At(1, 30, 0h);
    history.SaveNewTenant("club");
    At(4, 0, 1h);
    EXPECT_EQ(Tenants(), std::vector<std::string>{"club"});
    // This is 03:31 UTC, 2 h 1 min after the join at 01:30 UTC, so the limit is passed in real
    // elapsed time.
    At(4, 31, 1h);
    EXPECT_TRUE(Tenants().empty());
}

TEST_F(TenantHistoryTest, AnUnreadableStoreIsAnEmptyHistory) {
    At(12, 0);
    // Four ways to be unreadable: no JSON at all, an array at the top, a number in place of the
    // list, and an entry without its time stamp.
    for (const char* text : {"not json", "[]", R"({"tenantHistory":5})", R"({"tenantHistory":[{"tenantId":"a"}]})"}) {
        SCOPED_TRACE(text);
        preferences.SetString(CachePrivateTenantHistory::CachedPrivateTenantDataKey, text);
        EXPECT_TRUE(Tenants().empty());
        // Saving over the bad text has to work too, so that one damaged value does not block the
        // history for good.
        history.SaveNewTenant("club");
        EXPECT_EQ(Tenants(), std::vector<std::string>{"club"});
    }
}

}  // namespace
}  // namespace HomeTests
