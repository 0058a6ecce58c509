/*
 * Drives the club gateway and the club use cases without a server. In the gateway tests a call
 * records a request, the test answers it by its index, and the callbacks, the kept list and the
 * log are then checked. Requests are numbered from 0 in the order they are sent, so adding or
 * moving a call shifts the indexes after it. The use case tests put FakeClubs in the gateway's
 * place, which answers inside the call, so the order of signal and callback can be read as soon as
 * the call returns.
 */
#include <gtest/gtest.h>

#include "leaderboards/gateway/ManageLeaderboardsServerGateway.h"
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"
#include "leaderboards/interactor/CreateLeaderboard.h"
#include "leaderboards/interactor/DeleteLeaderboard.h"
#include "leaderboards/interactor/JoinLeaderboard.h"
#include "leaderboards/interactor/KickPlayer.h"
#include "leaderboards/interactor/LeaveLeaderboard.h"
#include "tests/leaderboards/LeaderboardFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Entity::CustomLeaderboardItem;
using Korvane::Gateway::Leaderboards::ManageLeaderboardsServerGateway;
using Error = std::optional<std::string>;
namespace L = Korvane::Interactor::Leaderboards;

// Sent cuts this prefix off by length and does not compare it, so a change to the service address
// must be made here too.
constexpr const char* Base = "https://api.korvane.test/leaderboard-service/api/";
// Lower-case hyphenated text, because the creator check compares it with ids brought to that form.
constexpr const char* Me = "0f0e0d0c-0b0a-0908-0706-050403020100";

class ClubGateway : public ::testing::Test {
protected:
    // The tenant and the token are set after the gateway, yet its requests carry the tenant: it is
    // read when a request is sent, not at setup.
    ClubGateway() {
        user.SignIn(Me, "u1", "Ann");
        gateway.Setup(user, rig.api);
        rig.api.SetCurrentTenantId("private-tenant");
        rig.api.SetAccessToken("acc");
    }
    // Runs while the rig and the user are still alive, since members are destroyed only after this
    // body.
    ~ClubGateway() override { gateway.Dispose(); }

    // Gives a request as one line to compare: method, path after Base, then the body if there is
    // one. A DELETE without a body reads "DELETE leaderboard/bbbb".
    std::string Sent(size_t i) const {
        const auto& r = rig.http.Request(i);
        return std::string(Engine::HttpMethodName(r.method)) + " " + r.url.substr(std::string(Base).size()) +
               (r.body.empty() ? "" : " " + r.body);
    }

    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    // Declared last and so destroyed first, before the user and the rig it was set up with.
    ManageLeaderboardsServerGateway gateway;
};

TEST_F(ClubGateway, TheJoinedListSkipsTheGlobalEntryAndMarksTheClubsThePlayerCreated) {
    EXPECT_TRUE(gateway.JoinedLeaderboards().empty());
    EXPECT_FALSE(gateway.HitLeaderboardLimit());
    bool ok = false;
    // The request is recorded inside the call, but ok stays false until the test answers it.
    gateway.RefreshLeaderboards([&] { ok = true; }, {});
    EXPECT_EQ(Sent(0), "GET leaderboard/my/subscriptions?page=1&pageSize=10");
    EXPECT_EQ(rig.http.Request(0).headers.Get("x-tenant-id"), "private-tenant");
    // Keys come in both "name" and "Name" style and both are read. The type is compared with its
    // case: "Global" is skipped, while "global" is kept as a club.
    rig.http.Respond(0, 200, std::string(R"({"records":{"leaderboards":[)") +
                                 R"({"Name":"Wall","Type":"Global","Id":"00000000-0000-0000-0000-000000000001"},)"
                                 R"({"name":"Office","type":"Custom","pin":"123456","createdById":"0F0E0D0C-0B0A-0908-0706-050403020100","id":"AAAAAAAA-0000-0000-0000-000000000002"},)"
                                 R"({"Name":"Lower","Type":"global","Pin":"222222","CreatedById":"11111111-0000-0000-0000-000000000000","Id":"bbbbbbbb-0000-0000-0000-000000000003"}]}})");
    ASSERT_TRUE(ok);
    // Office is the player's own club although the reply writes the creator in upper case: ids
    // from the reply are lower-cased first, and the result then equals Me.
    EXPECT_EQ(gateway.JoinedLeaderboards(),
              (std::vector<CustomLeaderboardItem>{{"aaaaaaaa-0000-0000-0000-000000000002", "Office", "123456", true},
                                                  {"bbbbbbbb-0000-0000-0000-000000000003", "Lower", "222222", false}}));

    // The creator id must equal the player id character for character, as hyphenated lower-case text.
    user.user->PlayerId = "0F0E0D0C-0B0A-0908-0706-050403020100";
    // Both callbacks may be empty; the list is replaced all the same.
    gateway.RefreshLeaderboards({}, {});
    rig.http.Respond(1, 200, R"({"Records":{"Leaderboards":[{"Name":"Office","Type":"Custom","CreatedById":"0f0e0d0c-0b0a-0908-0706-050403020100","Id":"aaaaaaaa-0000-0000-0000-000000000002"}]}})");
    // Now the reply matches Me but the player id is upper case, and that side is not converted, so
    // the club is no longer the player's.
    EXPECT_FALSE(gateway.JoinedLeaderboards().at(0).isAdmin);
}

// Each case starts from a list of one club, so that "left" tells a kept list (1) from an emptied
// one (0). The list is emptied once the reply parses as JSON, even if the records in it are then
// missing.
TEST_F(ClubGateway, UnusableListReplies) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        Error error;
        size_t left;  // clubs left in the list
    } cases[] = {
        {"an empty body", 200, "", Error("empty"), 1},
        {"no JSON: the list stays", 200, "{oops", Error("exception"), 1},
        {"no Records: the list is emptied", 200, R"({"x":1})", Error("exception"), 0},
        {"no Leaderboards", 200, R"({"Records":{}})", Error("exception"), 0},
        {"a refusal's title", 500, R"({"title":"Down for repairs"})", Error("Down for repairs"), 1},
    };
    for (const auto& c : cases) {
        // Each case sends two requests, so the pairs are 0 and 1, then 2 and 3, and so on.
        size_t i = rig.http.Count();
        gateway.RefreshLeaderboards({}, {});
        rig.http.Respond(i, 200, R"({"Records":{"Leaderboards":[{"Name":"A","Type":"Custom","Id":"aaaaaaaa-0000-0000-0000-000000000002"}]}})");
        ASSERT_EQ(gateway.JoinedLeaderboards().size(), 1u);
        // Two layers: the outer one is set if the callback ran at all, the inner one if it was
        // given a text.
        std::optional<Error> error;
        gateway.RefreshLeaderboards([] { FAIL(); }, [&](const Error& e) { error = e; });
        rig.http.Respond(i + 1, c.status, c.body);
        EXPECT_EQ(error, std::optional<Error>(c.error)) << c.what;
        EXPECT_EQ(gateway.JoinedLeaderboards().size(), c.left) << c.what;
    }
}

// All five operations are sent before any is answered, so indexes 0 to 4 follow the order of the
// calls and the refreshes come after them.
TEST_F(ClubGateway, RequestsAndBodies) {
    std::vector<std::string> done;
    // The quote in the PIN shows that the text is escaped into the JSON body and not checked
    // beforehand.
    gateway.Join("12ab\"6", [&] { done.push_back("joined"); }, {});
    gateway.Create("Zoë's <b>club</b>", [&](const std::string& pin) { done.push_back("pin " + pin); }, {});
    gateway.Leave("aaaa", [&] { done.push_back("left"); }, {});
    gateway.Delete("bbbb", [&] { done.push_back("deleted"); }, {});
    // The player comes first in the call but last in the path: "cccc" is the member and "dddd" the
    // club.
    gateway.KickPlayer("cccc", "dddd", [&] { done.push_back("kicked"); }, {});
    EXPECT_EQ(Sent(0), std::string("POST leaderboard/subscribe {\"pin\":\"12ab\\\"6\",\"playerId\":\"") + Me + "\"}");
    EXPECT_EQ(Sent(1), std::string("POST leaderboard {\"name\":\"Zoë's <b>club</b>\",\"playerId\":\"") + Me + "\"}");
    // Leaving names the club in the body of a DELETE, whereas deleting names it in the path and
    // sends no body.
    EXPECT_EQ(Sent(2), "DELETE leaderboard/unsubscribe {\"leaderboardId\":\"aaaa\"}");
    EXPECT_EQ(Sent(3), "DELETE leaderboard/bbbb");
    EXPECT_EQ(Sent(4), "DELETE leaderboard/my/leaderboards/dddd/members/cccc");
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(rig.http.Request(i).headers.Get("x-tenant-id"), "private-tenant");
        // Holds for the two DELETE requests without a body as well.
        EXPECT_EQ(rig.http.Request(i).headers.Get("Content-Type"), "application/json");
    }
    rig.http.Respond(0, 200);
    // The reply's name differs from the name that was sent; the log line checked below shows the
    // reply's name and the lower-cased id.
    rig.http.Respond(1, 200, R"({"Records":{"Name":"Zoë's club","Type":"Custom","Pin":"654321","Id":"AAAAAAAA-0000-0000-0000-000000000009"}})");
    rig.http.Respond(2, 200);
    rig.http.Respond(3, 200);
    rig.http.Respond(4, 200);
    // The callbacks have all run although no refresh has been answered yet, so a caller does not
    // wait for the new list.
    EXPECT_EQ(done, (std::vector<std::string>{"joined", "pin 654321", "left", "deleted", "kicked"}));
    // Join, create and the removal start a refresh in the background; leave and delete do not.
    ASSERT_EQ(rig.http.Count(), 8u);
    // The five operations take 0 to 4; the refreshes after answers 0, 1 and 4 take 5, 6 and 7.
    for (size_t i = 5; i < 8; ++i) EXPECT_EQ(Sent(i), "GET leaderboard/my/subscriptions?page=1&pageSize=10");
    // By now the join has reported success, so its failed refresh can only be logged.
    rig.http.FailNoResponse(5);
    EXPECT_TRUE(log.Contains("Error refreshing leaderboards: "));
    EXPECT_TRUE(log.Contains("Leaderboard info: Zoë's club, 654321, Custom, aaaaaaaa-0000-0000-0000-000000000009"));
}

// Unlike the list refresh, which gives the title of a refusal, these two hand over the whole body
// unchanged, so the caller can still read fields such as the detail.
TEST_F(ClubGateway, JoinAndCreateRefusalsPassTheReplyBody) {
    struct Case {
        const char* what;
        int status;  // 0: no answer
        std::string body;
        Error error;
    } cases[] = {
        {"a refusal", 400, R"({"title":"Bad Request","detail":"PIN not valid"})",
         Error(R"({"title":"Bad Request","detail":"PIN not valid"})")},
        {"a 401, which also reboots", 401, "no entry", Error("no entry")},
        {"no answer", 0, "", Error(std::nullopt)},
    };
    for (const auto& c : cases) {
        // Join and create must treat each refusal alike, so every case runs through both.
        for (bool create : {false, true}) {
            std::optional<Error> error;
            size_t i = rig.http.Count();
            if (create) {
                gateway.Create("Club", [](const std::string&) { FAIL(); }, [&](const Error& e) { error = e; });
            } else {
                gateway.Join("123456", [] { FAIL(); }, [&](const Error& e) { error = e; });
            }
            // Status 0 stands for a lost connection: the error callback still runs, but with no
            // text.
            if (c.status) {
                rig.http.Respond(i, c.status, c.body);
            } else {
                rig.http.FailNoResponse(i);
            }
            EXPECT_EQ(error, std::optional<Error>(c.error)) << c.what << (create ? " (create)" : " (join)");
        }
    }
    // A creation accepted without a readable club gives no PIN.
    std::optional<Error> error;
    gateway.Create("Club", [](const std::string&) { FAIL(); }, [&](const Error& e) { error = e; });
    // The status is a success, but without a club there is no PIN to give, so the caller gets an
    // error instead of an empty PIN.
    rig.http.Respond(rig.http.Count() - 1, 200, R"({"Records":null})");
    EXPECT_EQ(error, std::optional<Error>(Error("exception")));
}

// Runs the same three outcomes through both use cases: all succeeds, only the refresh fails, the
// operation itself fails.
TEST(ClubUseCases, LeaveAndDeleteSignalAfterTheRefreshAndBeforeTheCaller) {
    for (bool leave : {true, false}) {
        LeaderboardTests::FakeClubs clubs;
        L::LeaveLeaderboard leaveCase;
        L::DeleteLeaderboard deleteCase;
        leaveCase.Setup(clubs);
        deleteCase.Setup(clubs);
        std::vector<std::string> order;
        // Only the stream of the use case under test is watched.
        auto signal = (leave ? leaveCase.OnLeaveLeaderboard() : deleteCase.OnDeleteLeaderboard())
                          .Subscribe([&](uint32_t v) { order.push_back("signal " + std::to_string(v)); });
        auto run = [&](std::function<void()> ok, L::IManageLeaderboardsGateway::ErrorCallback fail) {
            if (leave) {
                leaveCase.Leave("c1", std::move(ok), std::move(fail));
            } else {
                deleteCase.Delete("c1", std::move(ok), std::move(fail));
            }
        };
        run([&] { order.push_back("success"); }, {});
        EXPECT_EQ(clubs.calls, (std::vector<std::string>{std::string(leave ? "leave" : "delete") + " c1", "refresh"}));
        // The fake answers within the call, so the list is complete here. The signal carries 0 and
        // comes first.
        EXPECT_EQ(order, (std::vector<std::string>{"signal 0", "success"}));

        // The club was left, but the refresh failed: its text, and no signal.
        order.clear();
        clubs.refreshError = Error("Server down");
        // A missing text would show as "-", which keeps it apart from an empty one.
        run([&] { order.push_back("success"); }, [&](const Error& e) { order.push_back("error " + e.value_or("-")); });
        EXPECT_EQ(order, std::vector<std::string>{"error Server down"});
        // Cleared so that the next failure can come only from the operation itself.
        clubs.refreshError.reset();
        clubs.error = Error("Forbidden");
        order.clear();
        run([&] { order.push_back("success"); }, [&](const Error& e) { order.push_back("error " + e.value_or("-")); });
        // A single entry: a refused operation gives neither signal nor success.
        EXPECT_EQ(order, std::vector<std::string>{"error Forbidden"});
        signal.Dispose();
    }
}

// The use case is given only the member; the club comes from the wall gateway's current selection.
TEST(ClubUseCases, KickUsesTheWallSelectedAtTheCallAndSignalsFirst) {
    LeaderboardTests::FakeClubs clubs;
    clubs.clubs = {{"club-1", "Office", "123456", true}};
    TestSupport::RestRig rig;
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::Leaderboards::SelectedLeaderboardServerGateway walls;
    walls.Setup(clubs, user, rig.api);
    // Looks the id up in the fake's list, which therefore has to be filled beforehand.
    walls.SelectLeaderboardById("club-1");
    L::KickPlayer kick;
    kick.Setup(clubs, walls);
    std::vector<std::string> order;
    auto signal = kick.OnKickedPlayer().Subscribe([&](uint32_t) { order.push_back("signal"); });
    kick.Kick("member-9", [&] { order.push_back("success"); }, {});
    // No "refresh" follows: unlike leave and delete, this use case does not ask for one.
    EXPECT_EQ(clubs.calls, std::vector<std::string>{"kick member-9 from club-1"});
    EXPECT_EQ(order, (std::vector<std::string>{"signal", "success"}));
    clubs.error = Error("Forbidden");
    // The error is read without a check, which works because the fake is given a text here.
    kick.Kick("member-9", [&] { order.push_back("success"); }, [&](const Error& e) { order.push_back(*e); });
    EXPECT_EQ(order.back(), "Forbidden");
    signal.Dispose();
    walls.Dispose();

    L::CreateLeaderboard create;
    L::JoinLeaderboard join;
    create.Setup(clubs);
    join.Setup(clubs);
    // While this is set, the fake would refuse create and join too.
    clubs.error.reset();
    std::string pin;
    create.Create("New", [&](const std::string& p) { pin = p; }, {});
    join.Join("12345 ", {}, {});
    // The fake's fixed PIN, passed through the use case unchanged.
    EXPECT_EQ(pin, "654321");
    EXPECT_EQ(clubs.calls.back(), "join 12345 ");  // as typed
}

}  // namespace
