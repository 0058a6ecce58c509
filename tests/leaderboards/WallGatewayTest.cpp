/*
 * Tests the gateway behind the leaderboard wall: loading a week, paging on, selecting a wall and
 * checking for changes. A week load takes two requests in turn, first the page of players and,
 * once that is read, the player's own row; success is reported after both. Replies are given by
 * index and can be held back, which lets a test change the week or the wall while a request is
 * open. The gateway keeps the selection, page counters, own rows, timed prize and a hash of the
 * last page, and most tests check how these survive a later call.
 */
#include <gtest/gtest.h>

#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"
#include "leaderboards/interactor/SelectLeaderboard.h"
#include "tests/leaderboards/LeaderboardFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::LeaderboardData;
using Korvane::Gateway::Leaderboards::SelectedLeaderboardServerGateway;
using Rows = std::vector<LeaderboardData>;
using Error = std::optional<std::string>;

constexpr const char* Base = "https://api.korvane.test/leaderboard-service/api/";
// Written in lower case because selection compares ids as exact text.
constexpr const char* Club = "0b7a1c33-5d2e-4f60-9a8b-1c2d3e4f5a6b";

// Builds a page reply. Page(2, 51) gives P51 with rank 51 and 100 victories, then P52 with rank 52
// and 99. The extra text follows the player array directly, so it must begin with a comma.
std::string Page(int players, int firstRank = 1, const std::string& extra = R"(,"Prize":"A bike","ExpiredAt":"2031-06-15T23:59:59")") {
    std::string out = R"({"Records":{"Players":[)";
    for (int i = 0; i < players; ++i) {
        if (i) out += ",";
        out += R"({"UserName":"P)" + std::to_string(firstRank + i) + R"(","TotalVictories":)" +
               std::to_string(100 - i) + R"(,"Rank":)" + std::to_string(firstRank + i) + "}";
    }
    return out + "]" + extra + "}}";
}
// The text lives in a static string, so a pointer is good only until the next call; the callers
// turn it into their own string at once.
const char* Position(int rank, int victories) {
    static std::string text;
    text = R"({"Records":{"Rank":)" + std::to_string(rank) + R"(,"TotalVictories":)" + std::to_string(victories) + "}}";
    return text.c_str();
}

class WallGateway : public ::testing::Test {
protected:
    WallGateway() {
        // The own row in a reply has no name or photo, so the gateway takes both from this user.
        user.SignIn("0f0e0d0c-0b0a-0908-0706-050403020100", "u1", "Ann").AvatarUrl = "DefaultImage2";
        clubs.clubs = {{Club, "Office", "123456", true}, {"other", "Other", "222222", false}};
        gateway.Setup(clubs, user, rig.api);
        // Set to a tenant that wall requests must not use, so the test of the headers can tell the
        // two apart.
        rig.api.SetCurrentTenantId("private-tenant");
        rig.api.SetAccessToken("acc");
    }
    ~WallGateway() override { gateway.Dispose(); }

    std::string Path(size_t i) const { return rig.http.Request(i).url.substr(std::string(Base).size()); }
    void Answer(size_t i, const std::string& body, int status = 200) { rig.http.Respond(i, status, body); }

    // What a week load reported: done and error show which of the two callbacks ran.
    struct Week {
        bool done = false;
        Rows rows;
        bool empty = false;
        std::optional<Error> error;
    };
    // Runs a whole week load for the selected wall. The callbacks write to a local variable, which
    // works because both replies are given before it returns.
    Week LoadThisWeek(const std::string& page, const std::string& own) {
        Week out;
        size_t first = rig.http.Count();
        gateway.GetCurrentWeekLb(
            [&](const Rows& r, bool e) {
                out.done = true;
                out.rows = r;
                out.empty = e;
            },
            [&](const Error& e) { out.error = e; });
        Answer(first, page);
        // The second request exists only if the page could be read; otherwise the own row is left
        // unused.
        if (rig.http.Count() > first + 1) Answer(first + 1, own);
        return out;
    }

    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    LeaderboardTests::FakeClubs clubs;
    SelectedLeaderboardServerGateway gateway;
};

TEST_F(WallGateway, AWeekLoadReadsPageOneAndTheOwnRowUnderThePublicTenant) {
    // The first count is 4294967301, or 2^32 + 5, and arrives as 5. The second player has only a
    // null name, to show what missing fields become.
    auto week = LoadThisWeek(
        R"({"records":{"players":[{"userName":"Zoë","totalVictories":4294967301,"rank":1,)"
        R"("profilePhoto":"https://cdn.test/z.png","id":"6F9619FF-8B86-D011-B42D-00C04FC964FF"},{"UserName":null}],)"
        R"("prize":"A bike","expiredAt":"2031-06-15T23:59:59"}})",
        Position(37, 12));
    ASSERT_TRUE(week.done);
    ASSERT_EQ(rig.http.Count(), 2u);
    EXPECT_EQ(Path(0), "Leaderboard/global/this-week?page=1&pageSize=50");
    EXPECT_EQ(Path(1), "Leaderboard/my/global/this-week/position");
    for (size_t i = 0; i < 2; ++i) {
        const auto& sent = rig.http.Request(i);
        // The API client was given "private-tenant", but walls are read under the public one,
        // while the player's token is still sent.
        EXPECT_EQ(sent.headers.Get("x-tenant-id"), "korvane-public");
        EXPECT_EQ(sent.headers.Get("Authorization"), "Bearer acc");
        EXPECT_TRUE(sent.body.empty());
    }
    ASSERT_EQ(week.rows.size(), 2u);
    EXPECT_FALSE(week.empty);
    // Low 32 bits of the 64-bit count; the id as lower-case hyphenated text.
    EXPECT_EQ(week.rows[0], (LeaderboardData{std::string("6f9619ff-8b86-d011-b42d-00c04fc964ff"), std::string("Zoë"),
                                             std::string("https://cdn.test/z.png"), 1, 5}));
    // A missing id becomes the all-zero id, while a null name stays absent.
    EXPECT_EQ(week.rows[1].UserId, "00000000-0000-0000-0000-000000000000");
    EXPECT_FALSE(week.rows[1].DisplayName.has_value());

    // The own row carries no user id; only rank and victories come from the reply.
    const LeaderboardData own{std::nullopt, std::string("Ann"), std::string("DefaultImage2"), 37, 12};
    EXPECT_EQ(gateway.CurrentWeekUserPosition(), own);
    // The global wall is selected and the week is this week, so the row is kept as the global one
    // too.
    EXPECT_EQ(gateway.GlobalLbPosition(), own);
    ASSERT_TRUE(gateway.HasTimedPrize());
    EXPECT_EQ(gateway.TimedWinnablePrize()->prize, "A bike");
    rig.loop.Clock().Set(std::chrono::sys_days{std::chrono::year{2031} / 6 / 15} + std::chrono::hours{23});
    // From 23:00:00 to 23:59:59 is 59 minutes and 59 seconds.
    EXPECT_EQ(gateway.TimedWinnablePrize()->TimeToEndCycle(), std::chrono::seconds{59 * 60 + 59});
    rig.loop.Clock().Set(std::chrono::sys_days{std::chrono::year{2031} / 6 / 16});
    // One second past the end the remaining time is negative, not held at zero, so callers have to
    // expect that.
    EXPECT_LT(gateway.TimedWinnablePrize()->TimeToEndCycle().count(), 0);
}

// A readable reply without players still counts as a success and goes on to the own row. Text that
// is not JSON stops the load after the first request.
TEST_F(WallGateway, RepliesWithoutRowsOrReadableText) {
    struct Case {
        const char* what;
        std::string page;
        bool ownRowAsked;
        std::optional<Error> error;
        bool timedPrize;
    } cases[] = {
        {"no players", Page(0), true, std::nullopt, true},
        {"no Records", R"({"Other":1})", true, std::nullopt, false},
        {"an empty body", "", false, Error("exception"), false},
        {"no JSON", "<html>", false, Error("exception"), false},
        {"no end date: no timed prize", Page(3, 1, R"(,"Prize":"A bike")"), true, std::nullopt, false},
    };
    for (const auto& c : cases) {
        // A new gateway for each case, so that a prize from an earlier case cannot carry over.
        SelectedLeaderboardServerGateway fresh;
        fresh.Setup(clubs, user, rig.api);
        size_t first = rig.http.Count();
        Week out;
        fresh.GetCurrentWeekLb(
            [&](const Rows& r, bool e) {
                out.done = true;
                out.rows = r;
                out.empty = e;
            },
                               [&](const Error& e) { out.error = e; });
        Answer(first, c.page);
        // Two requests if the page was accepted, one if the load stopped there.
        EXPECT_EQ(rig.http.Count() - first, c.ownRowAsked ? 2u : 1u) << c.what;
        if (c.ownRowAsked) Answer(first + 1, Position(0, 0));
        EXPECT_EQ(out.error, c.error) << c.what;
        // Exactly one of the two callbacks must have run.
        EXPECT_EQ(out.done, !c.error) << c.what;
        // The empty flag is checked only where the reply holds an explicit empty player array.
        if (out.done && c.page.find("Players\":[]") != std::string::npos) {
            EXPECT_TRUE(out.empty) << c.what;
        }
        EXPECT_EQ(fresh.HasTimedPrize(), c.timedPrize) << c.what;
        fresh.Dispose();
    }
}

TEST_F(WallGateway, AnOwnRowWithoutASignedInPlayerHasNoName) {
    user.user.reset();
    std::optional<LeaderboardData> row;
    gateway.GetCurrentLbPosition("this-week", [&](const LeaderboardData& r) { row = r; }, {});
    Answer(0, Position(4, 2));
    ASSERT_TRUE(row);
    // Without a user, the rank and victories are still delivered.
    EXPECT_EQ(*row, (LeaderboardData{std::nullopt, std::nullopt, std::nullopt, 4, 2}));
}

TEST_F(WallGateway, FailuresCarryTheClassifiedText) {
    Week out;
    gateway.GetCurrentWeekLb([&](const Rows&, bool) { out.done = true; }, [&](const Error& e) { out.error = e; });
    // The title from the reply becomes the error text, even with status 503.
    Answer(0, R"({"title":"Wall unavailable"})", 503);
    EXPECT_EQ(out.error, Error("Wall unavailable"));
    EXPECT_EQ(rig.http.Count(), 1u);  // the own row is not asked

    out = {};
    gateway.GetCurrentWeekLb([&](const Rows&, bool) { out.done = true; }, [&](const Error& e) { out.error = e; });
    Answer(1, Page(2));
    // Request 0 was the failed load and 1 the page, so 2 is the own row.
    rig.http.FailNoResponse(2);
    // The page had been read, but success waits for the own row, so the caller gets only the
    // error.
    EXPECT_FALSE(out.done);
    // The callback ran, but a lost connection has no text.
    EXPECT_EQ(out.error, std::optional<Error>(Error()));
    EXPECT_FALSE(gateway.CurrentWeekUserPosition().has_value());
}

TEST_F(WallGateway, PageCountersOfTheGlobalWallAndOfAClub) {
    std::vector<std::string> asked;
    int none = 0;
    // Asks for one more page and answers it at once. At the limit no request is sent and the
    // callback gets no rows, which "none" counts.
    auto next = [&](bool previous) {
        size_t before = rig.http.Count();
        gateway.GetLbNextPage([&](const std::optional<Rows>& rows, bool) { none += rows ? 0 : 1; }, {}, previous);
        if (rig.http.Count() > before) {
            asked.push_back(Path(before));
            Answer(before, Page(1));
        }
    };
    LoadThisWeek(Page(50), Position(3, 9));
    // Page 1 is already loaded, so six calls ask for pages 2 to 5 and then get nothing twice.
    for (int i = 0; i < 6; ++i) next(false);
    next(true);  // a this-week load also set the previous week's counter to 1
    EXPECT_EQ(asked, (std::vector<std::string>{
                         "Leaderboard/global/this-week?page=2&pageSize=50", "Leaderboard/global/this-week?page=3&pageSize=50",
                         "Leaderboard/global/this-week?page=4&pageSize=50", "Leaderboard/global/this-week?page=5&pageSize=50",
                         "Leaderboard/global/previous-week?page=2&pageSize=50"}));
    EXPECT_EQ(none, 2);

    // A previous-week load leaves this week's counter where it was: no page of this week comes twice.
    size_t first = rig.http.Count();
    gateway.GetLastWeekLb({}, {});
    // The previous-week load uses the same two steps, so its page and own row take the next two
    // indexes.
    Answer(first, Page(50));
    Answer(first + 1, Position(5, 5));
    EXPECT_EQ(Path(first), "Leaderboard/global/previous-week?page=1&pageSize=50");
    EXPECT_EQ(Path(first + 1), "Leaderboard/my/global/previous-week/position");
    asked.clear();
    next(false);
    EXPECT_TRUE(asked.empty());  // still at the global wall's limit

    ASSERT_TRUE(gateway.SelectLeaderboardById(Club));
    LoadThisWeek(Page(50), Position(2, 2));
    EXPECT_EQ(Path(rig.http.Count() - 1), std::string("Leaderboard/my/") + Club + "/this-week/position");
    asked.clear();
    // Loading the club started again at page 1, so five calls reach page 6, one more than the
    // global wall allows.
    for (int i = 0; i < 5; ++i) next(false);
    EXPECT_EQ(asked.back(), std::string("Leaderboard/") + Club + "/this-week?page=6&pageSize=50");
}

TEST_F(WallGateway, SelectionByIdAndOfTheGlobalWall) {
    EXPECT_TRUE(gateway.IsGlobalSelected());
    // The global wall is selected from the start, but its name is set only by SelectGlobalLb, as
    // seen below.
    EXPECT_EQ(gateway.SelectedLbName(), "");
    LoadThisWeek(Page(1), Position(1, 1));
    ASSERT_TRUE(gateway.HasTimedPrize());

    EXPECT_FALSE(gateway.SelectLeaderboardById("0B7A1C33-5D2E-4F60-9A8B-1C2D3E4F5A6B"));  // exact text only
    EXPECT_TRUE(gateway.IsGlobalSelected());
    ASSERT_TRUE(gateway.SelectLeaderboardById(Club));
    EXPECT_EQ(gateway.SelectedLbId(), Club);
    EXPECT_EQ(gateway.SelectedLbName(), "Office");
    EXPECT_EQ(gateway.SelectedLbPin(), "123456");
    EXPECT_TRUE(gateway.IsAdmin());
    // Selecting a club drops the prize of the global wall.
    EXPECT_FALSE(gateway.HasTimedPrize());

    gateway.SelectGlobalLb();
    EXPECT_EQ(gateway.SelectedLbName(), "WEEKLY WALL");
    EXPECT_FALSE(gateway.IsAdmin());
    EXPECT_FALSE(gateway.HasTimedPrize());  // until the next this-week load of the global wall

    Korvane::Interactor::Leaderboards::SelectLeaderboard select;
    select.Setup(gateway);
    // Recorded from here on, so the selections made directly on the gateway above are not counted.
    TestSupport::StreamRecorder<uint32_t> signals(select.OnSelectedLeaderboard());
    select.SelectLeaderboardById("no such club");
    select.SelectLeaderboardById("other");
    EXPECT_EQ(gateway.SelectedLbName(), "Other");
    select.SelectGlobalLb();
    // Three calls give three signals: even the unknown id signals, although the selection does not
    // change.
    EXPECT_EQ(signals.values, (std::vector<uint32_t>{0, 0, 0}));
}

// Holds replies back and gives them out of order, to show that each belongs to the wall and week
// of its request and not to those current when it arrives.
TEST_F(WallGateway, LateRepliesKeepTheWallAndWeekTheyAskedFor) {
    LoadThisWeek(Page(50), Position(3, 3));
    TestSupport::StreamRecorder<LeaderboardData> globalRows(gateway.OnGlobalLbPositionUpdated());

    // A this-week next page answered after a previous-week load still says "this week".
    std::vector<bool> thisWeekFlags;
    gateway.GetLbNextPage([&](const std::optional<Rows>&, bool thisWeek) { thisWeekFlags.push_back(thisWeek); }, {},
                          false);
    // Stays open while the previous week is loaded; that load takes the next two indexes.
    size_t nextPage = rig.http.Count() - 1;
    gateway.GetLastWeekLb({}, {});
    Answer(nextPage + 1, Page(2));
    Answer(nextPage + 2, Position(4, 4));
    // Answered last, when the previous week is already loaded.
    Answer(nextPage, Page(50, 51));
    EXPECT_EQ(thisWeekFlags, std::vector<bool>{true});

    // A next page answered after a reload, or after another wall was selected, is dropped.
    int delivered = 0;
    // Both callbacks count, so a total of 0 means that a dropped reply reports neither success nor
    // error.
    gateway.GetLbNextPage([&](const std::optional<Rows>&, bool) { ++delivered; }, [&](const Error&) { ++delivered; },
                          false);
    size_t stale = rig.http.Count() - 1;
    LoadThisWeek(Page(50), Position(3, 3));
    // The reload above has begun a new list, and rows from rank 101 on would not fit it.
    Answer(stale, Page(50, 101));
    gateway.GetLbNextPage([&](const std::optional<Rows>&, bool) { ++delivered; }, [&](const Error&) { ++delivered; },
                          false);
    stale = rig.http.Count() - 1;
    gateway.SelectLeaderboardById(Club);
    // A failure is dropped as well, so the player sees no error for a wall already left.
    rig.http.Respond(stale, 500, "{}");
    EXPECT_EQ(delivered, 0);

    // A global own row answered after a club was selected never becomes the global one, and its load names no
    // timed prize.
    globalRows.Clear();
    gateway.SelectGlobalLb();
    size_t first = rig.http.Count();
    gateway.GetCurrentWeekLb({}, {});
    Answer(first, Page(5));
    // Comes between the page and the own row of the global load, while the second request is still
    // open.
    gateway.SelectLeaderboardById(Club);
    Answer(first + 1, Position(8, 8));
    EXPECT_EQ(globalRows.Count(), 0u);
    // Still rank 3 from the reload above, not the 8 of the late reply.
    EXPECT_EQ(gateway.GlobalLbPosition()->Position, 3);
    EXPECT_FALSE(gateway.HasTimedPrize());

    // A club's own row, and the global previous week's, never change it either.
    gateway.GetCurrentLbPosition("this-week", {}, {});
    Answer(rig.http.Count() - 1, Position(1, 50));
    // Back on the global wall, so that now only the week differs.
    gateway.SelectGlobalLb();
    gateway.GetCurrentLbPosition("previous-week", {}, {});
    Answer(rig.http.Count() - 1, Position(2, 40));
    EXPECT_EQ(globalRows.Count(), 0u);
    gateway.GetCurrentLbPosition("this-week", {}, {});
    Answer(rig.http.Count() - 1, "");
    EXPECT_EQ(globalRows.Count(), 0u);  // an own row without Records leaves it
    gateway.GetCurrentLbPosition("this-week", {}, {});
    Answer(rig.http.Count() - 1, Position(6, 60));
    // The first row since the recorder was cleared that is global, for this week and readable.
    EXPECT_EQ(globalRows.Count(), 1u);
    EXPECT_EQ(gateway.GlobalLbPosition()->Victories, 60);
}

// The check reads page one again and compares a hash of the reply with that of the page last
// loaded.
TEST_F(WallGateway, TheChangeCheckComparesWithTheLastPageRead) {
    std::vector<bool> answers;
    // Sends one check and answers it; it must ask for the same address as the load, or the hashes
    // could not be compared.
    auto check = [&](const std::string& body) {
        gateway.CheckIfLeaderboardHasUpdated([&](bool changed) { answers.push_back(changed); }, {});
        EXPECT_EQ(Path(rig.http.Count() - 1), "Leaderboard/global/this-week?page=1&pageSize=50");
        Answer(rig.http.Count() - 1, body);
    };
    check("");  // before any page: the starting hash 0; FNV of nothing is not 0
    LoadThisWeek(Page(3), Position(1, 1));
    // The same text as the loaded page, so nothing has changed.
    check(Page(3));
    check(Page(4));
    check(Page(3));  // the kept hash is that of the page read, not of the last check
    // A check does not store its hash: after the four-player reply, the three-player page still
    // counts as unchanged.
    EXPECT_EQ(answers, (std::vector<bool>{true, false, true, false}));
    std::optional<Error> failed;
    gateway.CheckIfLeaderboardHasUpdated({}, [&](const Error& e) { failed = e; });
    rig.http.FailNoResponse(rig.http.Count() - 1);
    // A lost connection is reported as an error without text and not as "unchanged".
    EXPECT_EQ(failed, std::optional<Error>(Error()));
}

}  // namespace
