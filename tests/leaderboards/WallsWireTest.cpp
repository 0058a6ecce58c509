/*
 * Drives the wall and club gateways with real requests to the development server and checks both
 * what they hand back and what the server recorded. The fixture signs in, connects the gateways
 * with the leave, delete and kick interactors, and wraps their callbacks in helpers that pump the
 * loop until an answer is there, so the tests read as a sequence of plain calls. The club gateway
 * holds the list of joined clubs, the wall gateway holds the selected wall and its paging, and the
 * tests change server state through control requests between loads. Selecting a club needs the
 * list to be refreshed first.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "engine/json/Guid.h"
#include "leaderboards/gateway/ManageLeaderboardsServerGateway.h"
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"
#include "leaderboards/interactor/DeleteLeaderboard.h"
#include "leaderboards/interactor/KickPlayer.h"
#include "leaderboards/interactor/LeaveLeaderboard.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using Korvane::Entity::LeaderboardData;
using Rows = std::vector<LeaderboardData>;
using Error = std::optional<std::string>;
namespace L = Korvane::Interactor::Leaderboards;

constexpr const char* Api = "/leaderboard-service/api/";

// The wall and club gateways against devserver over TLS, signed in as a device the server seeds walls for.
class WallsWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or a fatal failure in the base only returns from the base method, so it has to be
        // asked for here. Going on would use a server that may not be running.
        if (IsSkipped() || HasFatalFailure()) return;
        // The prize is set up for the public tenant before any wall is loaded, as the global wall
        // test expects one in the first reply.
        server().Post("/prizes/config", {{"publicTenant", settings.publicTenantId}});
        // The club gateway comes first because the walls and all three interactors are given it.
        // Kicking also needs the walls, to know which club is selected.
        clubs.Setup(user, api);
        walls.Setup(clubs, user, api);
        leave.Setup(clubs);
        remove.Setup(clubs);
        kick.Setup(clubs, walls);
        bool signedIn = false;
        login.Login(Engine::DeviceIdentifier(folder.Path()).Value(), "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
        ASSERT_TRUE(user.User());
        // Club requests follow the current tenant; wall requests must not.
        api.SetCurrentTenantId("club-tenant");
    }
    // The parts that were given the club gateway let go of it before it is disposed, and the base
    // shuts down last.
    void TearDown() override {
        leave.Dispose();
        remove.Dispose();
        walls.Dispose();
        clubs.Dispose();
        ServerDevServerTest::TearDown();
    }

    // The error has three states. The outer optional is empty when nothing failed, the inner one
    // is empty when the request failed without a text, and otherwise it holds the text.
    struct Week {
        bool done = false;
        Rows rows;
        bool empty = false;
        std::optional<Error> error;
    };
    // Pumps the loop until one of the callbacks has run. Both write to the local result by
    // reference, so the method must not return before that.
    Week Load(bool thisWeek) {
        Week out;
        auto ok = [&](const Rows& r, bool e) {
            out.done = true;
            out.rows = r;
            out.empty = e;
        };
        auto fail = [&](const Error& e) { out.error = e; };
        if (thisWeek) {
            walls.GetCurrentWeekLb(ok, fail);
        } else {
            walls.GetLastWeekLb(ok, fail);
        }
        EXPECT_TRUE(PumpUntil([&] { return out.done || out.error; }));
        return out;
    }
    // Gives an empty optional both when the request fails and when the gateway has no further page
    // to ask for. An empty list is something else: a page that was read and had no rows. The flag
    // is written only on success.
    std::optional<Rows> Next(bool previous, bool* thisWeek = nullptr) {
        bool done = false;
        std::optional<Rows> rows;
        walls.GetLbNextPage(
            [&](const std::optional<Rows>& r, bool flag) {
                done = true;
                rows = r;
                if (thisWeek) *thisWeek = flag;
            },
            [&](const Error&) { done = true; }, previous);
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return rows;
    }
    // Starts from "ok" and replaces it only on failure, so "ok" is success, a text is the refusal
    // and an empty optional is a failure without a text. If no callback comes, the wait itself
    // fails the test.
    Error Outcome(const std::function<void(std::function<void()>, L::IManageLeaderboardsGateway::ErrorCallback)>& run) {
        bool done = false;
        Error error = std::string("ok");
        run([&] { done = true; }, [&](const Error& e) {
            done = true;
            error = e;
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
        return error;
    }
    void Refresh() { ASSERT_EQ(Outcome([&](auto ok, auto fail) { clubs.RefreshLeaderboards(ok, fail); }), "ok"); }
    // Returns a reference to the gateway's own entry, which a refresh can replace. Tests that use
    // a club across later requests keep a copy. An unknown name throws, which the deletion test
    // uses to show that a club is gone.
    const Korvane::Entity::CustomLeaderboardItem& ClubNamed(const std::string& name) {
        for (const auto& c : clubs.JoinedLeaderboards()) {
            if (c.name == name) return c;
        }
        throw std::runtime_error("no club " + name);
    }
    // The path is matched whole: after a refresh and one creation, Sent("leaderboard") finds the
    // creation but not the subscription list below the same prefix.
    json Sent(const std::string& path) { return server().Requests(std::string(Api) + path); }
    // Lists the wall requests in the order they were sent. The capital L in the prefix matters,
    // since it keeps out the club requests, which are written "leaderboard/".
    std::vector<std::string> WallPaths() {
        std::vector<std::string> out;
        for (const auto& r : server().Requests("")) {
            std::string url = r["url"];
            if (url.rfind(std::string(Api) + "Leaderboard/", 0) == 0) out.push_back(url.substr(std::string(Api).size()));
        }
        return out;
    }

    TestSupport::TempFolder folder;
    // The gateways are declared before the interactors that use them, so they are destroyed after
    // them.
    Korvane::Gateway::Leaderboards::ManageLeaderboardsServerGateway clubs;
    Korvane::Gateway::Leaderboards::SelectedLeaderboardServerGateway walls;
    L::LeaveLeaderboard leave;
    L::DeleteLeaderboard remove;
    L::KickPlayer kick;
};

TEST_F(WallsWire, TheSeededGlobalWallPageByPageUnderThePublicTenant) {
    auto week = Load(true);
    ASSERT_TRUE(week.done) << week.error.value_or(Error("?")).value_or("none");
    ASSERT_EQ(week.rows.size(), 50u);
    EXPECT_EQ(week.rows[0].Position, 1);
    const auto& own = walls.CurrentWeekUserPosition();
    ASSERT_TRUE(own);
    EXPECT_EQ(own->Position, 37);
    EXPECT_EQ(own->Name(), user.User()->DisplayName);
    // The own row comes from the separate position request, and it has a name and a rank but no
    // user id. Code that needs to find the player must not count on one here.
    EXPECT_FALSE(own->UserId.has_value());
    EXPECT_EQ(walls.GlobalLbPosition(), own);
    int mine = 0;
    for (const auto& row : week.rows) {
        // Parsing the id and writing it again must change nothing. An id that does not parse
        // becomes the zero Guid and fails the comparison.
        EXPECT_EQ(row.Id(), Engine::Guid::Parse(row.Id()).value_or(Engine::Guid{}).ToString());  // lower case
        if (row.Name() == user.User()->DisplayName) ++mine;
    }
    // Position 37 lies within the first 50 rows, so the player must be found there, and only once.
    EXPECT_EQ(mine, 1);
    ASSERT_TRUE(walls.HasTimedPrize());
    EXPECT_EQ(walls.TimedWinnablePrize()->prize, "A £500 voucher");
    // An hour of slack, so that a prize ending just about now does not fail the test.
    EXPECT_GT(walls.TimedWinnablePrize()->endDate, Korvane::Entity::UtcNow(loop.Clock()) - std::chrono::hours{1});

    // Five pages of 50 rows make 250, where the global wall stops. The list of paths further down
    // has no sixth page, which shows that the next call ended without a request.
    for (int page = 2; page <= 5; ++page) {
        auto rows = Next(false);
        ASSERT_TRUE(rows);
        EXPECT_EQ(rows->size(), 50u);
        EXPECT_EQ(rows->front().Position > 0, true);
    }
    EXPECT_FALSE(Next(false));  // the global wall's limit: nothing asked
    // Starts as true, so the false expected below must have been written by the callback.
    bool thisWeek = true;
    auto previous = Load(false);
    ASSERT_TRUE(previous.done);
    EXPECT_TRUE(walls.LastWeekUserPosition()->Position > 0);
    ASSERT_TRUE(Next(true, &thisWeek));
    EXPECT_FALSE(thisWeek);

    // The exact order is checked. The position is asked once a week, right after its first page,
    // and each week counts its pages for itself, so the previous week goes on with page 2.
    EXPECT_EQ(WallPaths(), (std::vector<std::string>{
                               "Leaderboard/global/this-week?page=1&pageSize=50",
                               "Leaderboard/my/global/this-week/position",
                               "Leaderboard/global/this-week?page=2&pageSize=50",
                               "Leaderboard/global/this-week?page=3&pageSize=50",
                               "Leaderboard/global/this-week?page=4&pageSize=50",
                               "Leaderboard/global/this-week?page=5&pageSize=50",
                               "Leaderboard/global/previous-week?page=1&pageSize=50",
                               "Leaderboard/my/global/previous-week/position",
                               "Leaderboard/global/previous-week?page=2&pageSize=50",
                           }));
    // SetUp made "club-tenant" the current tenant after the sign-in, so the public tenant on these
    // requests must be set by the wall gateway itself.
    for (const auto& r : server().Requests("")) {
        std::string url = r["url"];
        if (url.rfind(std::string(Api) + "Leaderboard/", 0) != 0) continue;
        EXPECT_EQ(Header(r, "x-tenant-id"), settings.publicTenantId) << url;
        EXPECT_EQ(Header(r, "Authorization").value_or("").rfind("Bearer ", 0), 0u) << url;
    }
}

TEST_F(WallsWire, TheChangeCheckSeesAddedVictories) {
    ASSERT_TRUE(Load(true).done);
    // The optional tells "no answer yet" from an answer. A failed check counts as no change.
    auto check = [&] {
        std::optional<bool> changed;
        walls.CheckIfLeaderboardHasUpdated([&](bool c) { changed = c; }, [&](const Error&) { changed = false; });
        EXPECT_TRUE(PumpUntil([&] { return changed.has_value(); }));
        return changed.value_or(false);
    };
    EXPECT_FALSE(check());
    server().Post("/leaderboards/victories", {{"add", 40}});  // the player climbs into the first page
    EXPECT_TRUE(check());
    EXPECT_TRUE(check());  // compared with the page read, not the last check
    // Reading the page again gives the check a new page to compare with, so the same victories are
    // no longer a change.
    ASSERT_TRUE(Load(true).done);
    EXPECT_FALSE(check());
}

TEST_F(WallsWire, FaultsOfTheWallRequests) {
    struct Case {
        const char* what;
        json script;  // on the first wall page
        Error error;
    } cases[] = {
        {"an empty body", {{"action", "reply"}, {"status", 200}, {"body", ""}}, Error("exception")},
        {"a refusal", {{"action", "reply"}, {"status", 503}, {"body", {{"title", "Walls asleep"}}}}, Error("Walls asleep")},
    };
    // Each script is copied because the case is constant, then given the path of the first global
    // page. The status alone does not decide: 200 with an empty body must fail too, and a refusal
    // must hand over the title from its body.
    for (const auto& c : cases) {
        json script = c.script;
        script["path"] = std::string(Api) + "Leaderboard/global/this-week";
        server().Script(script);
        auto week = Load(true);
        EXPECT_FALSE(week.done) << c.what;
        EXPECT_EQ(week.error, std::optional<Error>(c.error)) << c.what;
    }
    // No answer however often the client tries: no text.
    server().Script({{"path", std::string(Api) + "Leaderboard/global/this-week"}, {"action", "close"}, {"times", 0}});
    auto week = Load(true);
    EXPECT_FALSE(week.done);
    // This is a failure without a text: the outer optional is filled and the inner one empty. A
    // plain empty value would mean that no error came at all.
    EXPECT_EQ(week.error, std::optional<Error>(Error()));
}

TEST_F(WallsWire, AnExpiredSignInRebootsSoftly) {
    // The token is expired after the sign-in, so the client still holds one that looks usable and
    // learns of it only from the reply.
    server().Post("/identity", {{"expireAccessTokens", true}});
    auto week = Load(true);
    EXPECT_EQ(week.error, std::optional<Error>(Error("Session expired")));
    // The error can arrive before the reboot has run, so the loop is pumped on until the platform
    // has seen it.
    EXPECT_TRUE(PumpUntil([&] { return platform.destructions > 0; }));
}

TEST_F(WallsWire, ClubsListedSelectedAndPagedToTheEnd) {
    Refresh();
    ASSERT_EQ(clubs.JoinedLeaderboards().size(), 3u);  // the "Global" entry is not a club
    EXPECT_TRUE(ClubNamed("Office Legends").isAdmin);
    EXPECT_FALSE(ClubNamed("The Thousand").isAdmin);
    for (const auto& r : Sent("leaderboard/my/subscriptions")) {
        EXPECT_EQ(Header(r, "x-tenant-id"), "club-tenant");
        EXPECT_EQ(Header(r, "x-correlation-id").value_or("").size(), 32u);
    }

    // A copy, as the id is needed for the paths long after this point.
    const auto thousand = ClubNamed("The Thousand");
    ASSERT_TRUE(walls.SelectLeaderboardById(thousand.id));
    auto week = Load(true);
    ASSERT_TRUE(week.done);
    EXPECT_EQ(week.rows.size(), 50u);
    EXPECT_FALSE(walls.HasTimedPrize());
    EXPECT_GT(walls.CurrentWeekUserPosition()->Position, 0);
    size_t rows = week.rows.size();
    // Page 1 and pages 2 to 20 give 20 x 50 = 1000 rows, and page 21 is empty. A club has no limit
    // like the global wall, so page 21 is really asked and gives a list without rows, not an empty
    // optional.
    for (int page = 2; page <= 21; ++page) {
        auto next = Next(false);
        ASSERT_TRUE(next);
        rows += next->size();
    }
    EXPECT_EQ(rows, 1000u);
    auto paths = WallPaths();
    // Page 1, the position and the 20 further pages make 22 requests. As the position takes index
    // 1, page 2 stands at index 2, and each later page at the index of its own number.
    ASSERT_EQ(paths.size(), 22u);
    EXPECT_EQ(paths[1], "Leaderboard/my/" + thousand.id + "/this-week/position");
    for (int page = 2; page <= 21; ++page) {
        EXPECT_EQ(paths[size_t(page)], "Leaderboard/" + thousand.id + "/this-week?page=" + std::to_string(page) +
                                           "&pageSize=50");
    }

    ASSERT_TRUE(walls.SelectLeaderboardById(ClubNamed("Quiet Club").id));
    // A wall without players is a success with the empty flag set, not an error.
    week = Load(true);
    ASSERT_TRUE(week.done);
    EXPECT_TRUE(week.empty);
    EXPECT_TRUE(Load(false).done);
}

TEST_F(WallsWire, CreateJoinLeaveDeleteAndRemoveAMember) {
    Refresh();
    std::string pin;
    Error refused;
    // Clears the PIN and the refusal first, so that a result left by an earlier creation cannot
    // pass for the new one.
    auto create = [&](const std::string& name) {
        bool done = false;
        pin.clear();
        refused = std::nullopt;
        clubs.Create(name, [&](const std::string& p) { done = true, pin = p; }, [&](const Error& e) {
            done = true;
            refused = e;
        });
        EXPECT_TRUE(PumpUntil([&] { return done; }));
    };
    create("Zoë's <b>crew</b>");
    ASSERT_EQ(pin.size(), 6u);
    auto created = Sent("leaderboard");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(created[0]["method"], "POST");
    // The body is compared as text, so the apostrophe, the "ë" and the markup must go out as they
    // were typed.
    EXPECT_EQ(created[0]["body"], "{\"name\":\"Zoë's <b>crew</b>\",\"playerId\":\"" + user.User()->PlayerId + "\"}");
    EXPECT_EQ(Header(created[0], "x-tenant-id"), "club-tenant");
    // The same name in other letter case must be refused, so names are unique regardless of case.
    create("zoë's <b>CREW</b>");
    EXPECT_NE(refused.value_or("").find("already exits"), std::string::npos);
    EXPECT_NE(refused.value_or("").find("\"title\""), std::string::npos);  // the reply body as it came

    // The background refresh after the creation brings the new club in, as its creator.
    ASSERT_TRUE(PumpUntil([&] { return clubs.JoinedLeaderboards().size() == 4u; }));
    EXPECT_TRUE(ClubNamed("Zoë's <b>crew</b>").isAdmin);

    // Leave a club, then join it again by its PIN; a wrong PIN is "not valid".
    const auto thousand = ClubNamed("The Thousand");
    std::vector<std::string> order;
    // Noting the number of clubs inside the handler shows that the list had already gone from 4 to
    // 3 when the signal came. The signal itself must come before the success callback.
    auto signal = leave.OnLeaveLeaderboard().Subscribe([&](uint32_t) {
        order.push_back("signal with " + std::to_string(clubs.JoinedLeaderboards().size()) + " clubs");
    });
    EXPECT_EQ(Outcome([&](auto ok, auto fail) {
                  leave.Leave(thousand.id, [&order, ok] { order.push_back("success"), ok(); }, fail);
              }),
              "ok");
    EXPECT_EQ(order, (std::vector<std::string>{"signal with 3 clubs", "success"}));
    // The handler refers to locals of this test, so the subscription is ended as soon as it has
    // served.
    signal.Dispose();
    Error wrong = Outcome([&](auto ok, auto fail) { clubs.Join("000000", ok, fail); });
    EXPECT_NE(wrong.value_or("").find("not valid"), std::string::npos);
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { clubs.Join(thousand.pin, ok, fail); }), "ok");
    // The join reports success before the refreshed list has to be in, so the test waits for the
    // fourth club.
    ASSERT_TRUE(PumpUntil([&] { return clubs.JoinedLeaderboards().size() == 4u; }));
    auto joins = Sent("leaderboard/subscribe");
    // The last entry is taken because the attempt with the wrong PIN was recorded on the same
    // path.
    EXPECT_EQ(joins.back()["body"], "{\"pin\":\"" + thousand.pin + "\",\"playerId\":\"" + user.User()->PlayerId + "\"}");

    // Remove a member of the club the player owns; a club it does not own refuses.
    const auto office = ClubNamed("Office Legends");
    ASSERT_TRUE(walls.SelectLeaderboardById(office.id));
    auto week = Load(true);
    ASSERT_EQ(week.rows.size(), 12u);
    std::string member;
    // Any row but the player's own will do, and the last such row is the one kept.
    for (const auto& row : week.rows) {
        if (row.Name() != user.User()->DisplayName) member = row.Id();
    }
    int kicked = 0;
    auto kickSignal = kick.OnKickedPlayer().Subscribe([&](uint32_t) { ++kicked; });
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { kick.Kick(member, ok, fail); }), "ok");
    EXPECT_EQ(kicked, 1);
    EXPECT_EQ(Load(true).rows.size(), 11u);
    // Kick takes only the member's id and acts on the selected wall, so selecting another club is
    // enough to send the same request to one the player does not own.
    ASSERT_TRUE(walls.SelectLeaderboardById(thousand.id));
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { kick.Kick(member, ok, fail); }), "Forbidden");
    kickSignal.Dispose();

    // Delete: refused for a club of someone else, done for one's own.
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { remove.Delete(thousand.id, ok, fail); }), "Forbidden");
    int deleted = 0;
    auto deleteSignal = remove.OnDeleteLeaderboard().Subscribe([&](uint32_t) { ++deleted; });
    EXPECT_EQ(Outcome([&](auto ok, auto fail) { remove.Delete(office.id, ok, fail); }), "ok");
    EXPECT_EQ(deleted, 1);
    deleteSignal.Dispose();
    // The club must be gone from the list by the time success is reported, with no refresh in
    // between.
    EXPECT_THROW(ClubNamed("Office Legends"), std::runtime_error);
    EXPECT_EQ(Sent("leaderboard/" + office.id)[0]["method"], "DELETE");
}

TEST_F(WallsWire, ClubLimitsAndTheFirstPageOfSubscriptions) {
    Refresh();
    // The three seeded clubs and seven more make ten, and the "Global" entry makes eleven. Only
    // the first page of ten entries is read, so nine clubs are left in the list.
    server().Post("/leaderboards/clubs", {{"name", "Extra"}, {"count", 7}});
    Refresh();
    EXPECT_EQ(clubs.JoinedLeaderboards().size(), 9u);  // ten entries a page, the "Global" one among them
    std::string pin;
    Error refused;
    bool done = false;
    clubs.Create("One too many", [&](const std::string& p) { done = true, pin = p; }, [&](const Error& e) {
        done = true;
        refused = e;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    EXPECT_NE(refused.value_or("").find("not eligible to create leaderboard"), std::string::npos);

    // A join refused with 401 still hands over the reply body, and the app reboots.
    server().Post("/identity", {{"expireAccessTokens", true}});
    // A wall request in the same state gives the text "Session expired". A club request passes on
    // what the server wrote, so the word is looked for inside the body.
    Error joined = Outcome([&](auto ok, auto fail) { clubs.Join("123456", ok, fail); });
    EXPECT_NE(joined.value_or("").find("Unauthorized"), std::string::npos);
    EXPECT_TRUE(PumpUntil([&] { return platform.destructions > 0; }));
}

}  // namespace
