/*
 * Checks how last week's leaderboard wall is cached in preferences and when a cached wall still
 * counts as current. The week-numbering rule is tested first by itself; a fixture then drives the
 * store over in-memory preferences and a clock the tests set by hand. A save writes two entries
 * for a PIN, a JSON text and a number made from year and week. HasLatestPreviousWeekWall needs
 * both entries to be usable, and Load has to run before the getters can return that PIN's wall.
 */
#include <chrono>

#include <gtest/gtest.h>

#include "engine/core/VirtualClock.h"
#include "engine/prefs/MemoryPreferences.h"
#include "leaderboards/entity/WeekOfYear.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace std::chrono;
using Korvane::Entity::LeaderboardData;
using Korvane::Entity::WeekOfYear;
using Korvane::Interactor::Leaderboards::CachePreviousWeekWall;

// sys_days counts from midnight UTC, so the hour is a UTC hour. The noon default suits tests that
// only care about the day.
system_clock::time_point At(int y, unsigned m, unsigned d, int hour = 12) {
    return sys_days{year{y} / month{m} / day{d}} + hours{hour};
}

TEST(WeekOfYearTest, BritishWeekNumbersAtYearEnds) {
    struct Case {
        int y;
        unsigned m, d;
        int weekYear, week;
    } cases[] = {
        {2024, 12, 31, 2024, 53},  // a Tuesday: December keeps its own year's number
        {2025, 1, 1, 2025, 1},     // the Wednesday after: week 1 holds four days of 2025
        {2020, 12, 31, 2020, 53},  // a Thursday
        {2021, 1, 1, 2020, 53},    // the Friday after belongs to the last week of 2020
        {2021, 1, 3, 2020, 53},    // Sunday
        {2021, 1, 4, 2021, 1},     // Monday starts week 1
        {2022, 1, 2, 2021, 52},    // a Sunday in January before week 1 of 2022
        {2026, 12, 27, 2026, 52},  // Sunday
        {2026, 12, 28, 2026, 53},  // Monday: ISO would say week 53 too, 2026 has 53 weeks
        {2018, 12, 31, 2018, 53},  // a Monday in December: never week 1 of the next year
        {2019, 1, 1, 2019, 1},
    };
    // The year is compared along with the number because early January can belong to the year
    // before: 1 January 2021 must give 53 under 2020.
    for (const auto& c : cases) {
        auto w = WeekOfYear::Of(year_month_day{year{c.y} / month{c.m} / day{c.d}});
        EXPECT_EQ(w.year, c.weekYear) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(w.week, c.week) << c.y << "-" << c.m << "-" << c.d;
    }
}

class WeekStore : public ::testing::Test {
protected:
    // The store receives the clock's address, so moving the clock later in a test changes the week
    // the store sees. 12 June 2024 is a Wednesday in week 24.
    WeekStore() {
        clock.Set(At(2024, 6, 12));
        store.Setup(prefs, &clock);
    }

    static LeaderboardData Row(std::string id, std::string name, int position, int victories) {
        return LeaderboardData{std::move(id), std::move(name), std::string("DefaultImage2"), position, victories};
    }

    // Declaration order matters: members are destroyed in reverse, so the clock and preferences
    // handed to Setup outlive the store.
    Engine::VirtualClock clock;
    Engine::MemoryPreferences prefs;
    CachePreviousWeekWall store;
    TestSupport::LogCapture log;
};

TEST_F(WeekStore, TheStoredTextIsExactNullsIncluded) {
    // Between them these two entries leave out the id, the name and the picture. The picture in
    // own is an empty text instead, which must be stored as "" and not as null.
    LeaderboardData own{std::nullopt, std::string("Ann"), std::string(""), 37, 12};
    LeaderboardData other{std::string("6f9619ff-8b86-d011-b42d-00c04fc964ff"), std::nullopt, std::nullopt, 1, 99};
    store.Save("GLOBAL", {other, Row("a", "Zoë \"Z\"", 2, 98)}, own, false);
    EXPECT_EQ(prefs.GetString("CachedLastWeekWallDataKeyGLOBAL"),
              R"({"Data":[{"UserId":"6f9619ff-8b86-d011-b42d-00c04fc964ff","DisplayName":null,"AvatarUrl":null,)"
              R"("Position":1,"Victories":99},{"UserId":"a","DisplayName":"Zoë \"Z\"","AvatarUrl":"DefaultImage2",)"
              R"("Position":2,"Victories":98}],"Position":{"UserId":null,"DisplayName":"Ann","AvatarUrl":"",)"
              R"("Position":37,"Victories":12},"EmptyLast":false})");
    // The stamp is year * 100 + week: 2024 * 100 + 24 = 202424.
    EXPECT_EQ(prefs.GetInt("CachedLastWeekWallTimeKeyGLOBAL"), 202424);

    store.Save("123456", {}, std::nullopt, true);
    EXPECT_EQ(prefs.GetString("CachedLastWeekWallDataKey123456"), R"({"Data":[],"Position":null,"EmptyLast":true})");
}

TEST_F(WeekStore, ReadsBackInAnyCaseAndKeepsPinsApart) {
    prefs.SetString("CachedLastWeekWallDataKeyX",
                    R"({"data":[{"userid":null,"DISPLAYNAME":"B","avatarUrl":"u","position":2,"victories":"7"}],)"
                    R"("POSITION":null,"emptylast":true})");
    // Written by hand from the store's own stamp, so the spelling of the data is what gets tested.
    // Its keys mix upper and lower case, and victories given as "7" must still come back as the
    // number 7.
    prefs.SetInt("CachedLastWeekWallTimeKeyX", store.CurrentWeekStamp());
    store.Save("GLOBAL", {Row("g", "G", 1, 5)}, Row("", "Me", 3, 4), false);

    ASSERT_TRUE(store.HasLatestPreviousWeekWall("X"));
    store.Load("X");
    ASSERT_EQ(store.LoadLeaderboardData().size(), 1u);
    EXPECT_EQ(store.LoadLeaderboardData()[0], (LeaderboardData{std::nullopt, std::string("B"), std::string("u"), 2, 7}));
    EXPECT_FALSE(store.LoadUserPosition().has_value());  // a null own row reads as none, never a crash
    EXPECT_TRUE(store.LoadLIsEmptyLast());

    store.Load("GLOBAL");
    EXPECT_EQ(store.LoadLeaderboardData()[0].Name(), "G");
    EXPECT_EQ(store.LoadUserPosition()->Position, 3);
    EXPECT_FALSE(store.LoadLIsEmptyLast());
    EXPECT_TRUE(store.HasLatestPreviousWeekWall("X"));  // loading one PIN leaves the other's entries

    // A PIN never saved: not current, and a load keeps the last loaded wall.
    EXPECT_FALSE(store.HasLatestPreviousWeekWall("never"));
    store.Load("never");
    EXPECT_EQ(store.LoadLeaderboardData()[0].Name(), "G");
    EXPECT_TRUE(log.Contains("Attempting to load last week from cache but have no saved data."));
}

TEST_F(WeekStore, CurrentOnlyWithinTheWeekAndYearItWasSavedIn) {
    struct Case {
        const char* what;
        system_clock::time_point saved, asked;
        seconds offset;
        bool current;
    } cases[] = {
        {"later the same week", At(2024, 6, 10), At(2024, 6, 16, 22), seconds{0}, true},
        {"Sunday, then Monday", At(2024, 6, 16, 20), At(2024, 6, 17, 1), seconds{0}, false},
        {"Sunday 23:30 UTC is Monday in a zone two hours ahead", At(2024, 6, 16, 20), At(2024, 6, 16, 23),
         hours{2}, false},
        {"Tuesday 31 December 2024, then Wednesday", At(2024, 12, 31), At(2025, 1, 1), seconds{0}, false},
        {"Thursday 31 December 2020, then Friday", At(2020, 12, 31), At(2021, 1, 1), seconds{0}, true},
        {"week 7, then week 7 a year later", At(2023, 2, 15), At(2024, 2, 14), seconds{0}, false},
    };
    for (const auto& c : cases) {
        // Clearing first means a case cannot pass on a stamp left by the one before it.
        prefs.DeleteAll();
        // The offset can change the week: 16 June 23:00 UTC plus two hours is Monday 17 June
        // 01:00, so week 24 has become week 25. The last case has week 7 on both sides, and just
        // the year in the stamp, 202307 against 202407, tells them apart.
        clock.SetOffset(c.offset);
        clock.Set(c.saved);
        store.Save("GLOBAL", {Row("a", "A", 1, 1)}, std::nullopt, false);
        clock.Set(c.asked);
        EXPECT_EQ(store.HasLatestPreviousWeekWall("GLOBAL"), c.current) << c.what;
    }
}

TEST_F(WeekStore, AnEntryWithoutReadableDataIsAbsent) {
    // The clock stays at the fixture's date, so this stamp is current in each case and the data
    // entry alone must cause the false result. [1,2] parses as JSON but is not an object.
    const int now = store.CurrentWeekStamp();
    struct Case {
        const char* what;
        const char* data;  // nullptr: no entry
    } cases[] = {{"no data entry", nullptr}, {"not JSON", "{broken"}, {"a JSON array", "[1,2]"}};
    for (const auto& c : cases) {
        prefs.DeleteAll();
        prefs.SetInt("CachedLastWeekWallTimeKeyP", now);
        if (c.data) prefs.SetString("CachedLastWeekWallDataKeyP", c.data);
        EXPECT_FALSE(store.HasLatestPreviousWeekWall("P")) << c.what;
    }
    // A saved wall whose time entry is missing reads as week 0: never current.
    store.Save("Q", {}, std::nullopt, true);
    prefs.DeleteKey("CachedLastWeekWallTimeKeyQ");
    EXPECT_FALSE(store.HasLatestPreviousWeekWall("Q"));
}

}  // namespace
