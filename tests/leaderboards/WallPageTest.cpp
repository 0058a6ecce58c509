// The wall page of the dashboard in the app's own scenes and container, the leaderboard service answered by
// the recording HTTP client: loads, panels, bars, paging, the store and how the page looks.
#include <gtest/gtest.h>

#include <cstdio>
#include <any>
#include <set>

#include "app/ClientScenes.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "frame/delivery/decoration/UICountdown.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/installers/SceneContext.h"
#include "frame/delivery/views/UIView.h"
#include "frame/entity/GameFlags.h"
#include "leaderboards/delivery/CellLeaderboard.h"
#include "leaderboards/delivery/LeaderboardCellList.h"
#include "engine/ui/PageSnapScrollView.h"
#include "leaderboards/delivery/LeaderboardView.h"
#include "leaderboards/delivery/LeaderboardsDisplayer.h"
#include "leaderboards/delivery/WeekLeaderboardDisplayer.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "leaderboards/interactor/SelectLeaderboard.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "tests/support/ClientRig.h"
#include "tests/support/OutputFolder.h"

namespace {

using Korvane::Delivery::Leaderboard::CellLeaderboard;
using Korvane::Delivery::Leaderboard::WeekLeaderboardDisplayer;
using Korvane::Delivery::Views::LeaderboardView;
using Korvane::Scenes::ClientScenes;
using Reply = TestSupport::FakeHttpClient::Reply;

Reply Answer(int status, std::string body) {
    Reply r;
    r.status = status;
    r.body = std::move(body);
    return r;
}

// The first club in the SetUp subscriptions carries Club as its id and is created by the signed-in
// player. Member is the id Page gives to rank 2, so a test can look for the removal request of
// that one row.
constexpr const char* Club = "0b7a1c33-5d2e-4f60-9a8b-1c2d3e4f5a6b";
constexpr const char* Member = "6f9619ff-8b86-d011-b42d-00c04fc964ff";

// Ranks that leave 3 after division by 7 get letters outside ASCII, and ranks that leave 5 get
// markup. Rank 5 becomes "<b>Bold</b> 5", rank 2 stays "Player 2", the name the removal question
// must show.
std::string Name(int rank) {
    switch (rank % 7) {
        case 3: return "Zoë Ångström " + std::to_string(rank);
        case 5: return "<b>Bold</b> " + std::to_string(rank);
        default: return "Player " + std::to_string(rank);
    }
}

// A page of `count` players from `first` on; rank 37 is the player.
std::string Page(int first, int count, bool withEnd = true) {
    // The JSON is joined by hand with no escaping, so a name with a quote or a backslash would
    // break the body. Ranks run from first to first + count - 1: Page(30, 12) covers 30 to 41, and
    // a count of 0 gives an empty list.
    std::string out = R"({"Records":{"Players":[)";
    for (int i = 0; i < count; ++i) {
        const int rank = first + i;
        if (i) out += ",";
        const std::string name = rank == 37 ? "Ann" : Name(rank);
        // Adding 10000 keeps the number at five digits up to rank 1000 (11000), which with the
        // seven zeros before it fills the last group of twelve digits.
        const std::string id = rank == 2 ? Member : "00000000-0000-0000-0000-0000000" + std::to_string(10000 + rank);
        // Victories fall by three a rank, so rank 37 has 1000 - 111 = 889, the same number the
        // own-row reply in SetUp gives. Far down they go below zero: rank 1000 has -2000. The
        // third player is sent with rank 2 to make a tie.
        out += R"({"UserName":")" + name + R"(","TotalVictories":)" + std::to_string(1000 - rank * 3) +
               R"(,"Rank":)" + std::to_string(rank == 3 ? 2 : rank) + R"(,"ProfilePhoto":"https://cdn.test/)" +
               std::to_string(rank) + R"(.png","Id":")" + id + R"("})";
    }
    out += "]";
    // The prize and its end are left out for the previous week and for the clubs, and the page
    // then has no countdown to show.
    if (withEnd) out += R"(,"Prize":"A £500 voucher","ExpiredAt":"2031-06-15T23:59:59")";
    return out + "}}";
}

// Each test runs once for each window size in the parameter list, on a fresh client booted by
// SetUp.
class WallPage : public ::testing::Test, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // The options are filled by a lambda called on the spot, because the window takes them while
    // it is being constructed. It also takes the client's loop, so client must stay declared
    // before window: members are constructed in that order.
    WallPage()
        : window(client.loop.Loop(), [] {
              Engine::WindowOptions options;
              options.headless = true;
              auto size = GetParam();
              options.width = size.first;
              options.height = size.second;
              return options;
          }()) {}

    // The order matters here. The dashboard is booted and its first change check is failed before
    // the replies are registered, then the account is read, and only then are the wall replies put
    // in place for the tests to use.
    void SetUp() override {
        // The clock stands at 12 June 2031, 10:00. The prize in Page ends on 15 June at 23:59:59,
        // which leaves 3 days, 13 hours, 59 minutes and 59 seconds, and the countdown test depends
        // on that difference.
        client.loop.Clock().Set(std::chrono::sys_days{std::chrono::year{2031} / 6 / 12} + std::chrono::hours{10});
        // The flag is global and outlives a fixture, so it is raised again for each test. The
        // first test expects a finished load to have lowered it.
        Korvane::Entity::GameFlags::PlayedGame = true;
        ClientScenes::Register(client.scenes);
        client.scenes.LoadScene(ClientScenes::Boot);
        // Booting takes several frames. The loop stops as soon as the dashboard is there, and the
        // limit of 12 turns a boot that hangs into a failed assertion.
        for (int i = 0; i < 12 && !client.scenes.IsLoaded(ClientScenes::Dashboard); ++i) client.loop.Frames(1);
        ASSERT_TRUE(client.scenes.IsLoaded(ClientScenes::Dashboard));
        Engine::Scene* scene = client.scenes.GetScene(ClientScenes::Dashboard);
        for (Engine::GameObject* root : scene->RootObjects()) {
            if (root->Name() == "DashboardView") dashboard = root;
        }
        ASSERT_NE(dashboard, nullptr);
        // The other root objects are switched off, so they neither cover the page nor appear in
        // the screenshots. SceneContext has to stay, as the cell pool is taken from its container
        // further down.
        for (Engine::GameObject* root : scene->RootObjects()) {
            if (root != dashboard && root->Name() != "BackgroundHandsView" && root->Name() != "SceneContext" &&
                root->Name() != "Storyboard") {
                root->SetActive(false);
            }
        }
        view = dashboard->GetComponentInChildren<LeaderboardView>();
        ASSERT_NE(view, nullptr);
        // The wall is the strip's second page: bring it on screen, as a swipe would.
        ASSERT_NE(view->navScroll, nullptr);
        view->navScroll->GoToPage(1, false);
        client.loop.Frames(2);
        // Coming on screen, the page asked whether the wall changed, at the address of a load. Left pending, the
        // answers below would tell it "changed" mid-load and start a second load the tests do not expect.
        auto check = client.http.FindPending("/this-week?page=1&");
        ASSERT_TRUE(check);
        client.http.FailNoResponse(*check);
        // The pool comes from the scene's own container, so Made() counts the cells the page
        // itself uses. The container keeps ownership, the fixture only points to it.
        pool = Korvane::Delivery::Installers::SceneContext::Of(*scene)->GetContainer().TryGet<CellLeaderboard::Pool>();
        ASSERT_NE(pool, nullptr);

        // Two values tie this account to the other replies. "Ann" is the name of rank 37 in Page,
        // by which the wall finds the player's own row, and the player id is the CreatedById of
        // the first club, which makes the player its owner.
        client.http.AutoReply("/connect/userinfo",
                              Answer(200,
                                     R"({"zelk.claim.profile.user.id":"u1","zelk.claim.profile.photo":"avatar1",)"
                                     R"("zelk.claim.profile.user.displayName":"Ann",)"
                                     R"("http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress":"ann@x.test",)"
                                     R"("zelk.claim.profile.user.playerId":"0f0e0d0c-0b0a-0908-0706-050403020100",)"
                                     R"("zelk.claim.profile.user.goldenGameLife":"0",)"
                                     R"("zelk.claim.profile.user.areMarketingMessagesAllowed":"false",)"
                                     R"("zelk.claim.profile.user.handColor":"Yellow",)"
                                     R"("zelk.claim.profile.user.friendCodeExpiresOn":"N/A"})"));
        // The token is put in directly, with no sign-in request, and must be there before the
        // account is read.
        auto& api = client.App().Get<Korvane::Gateway::ApiCaller>();
        api.SetAccessToken("token");
        api.SetAccessTokenExpireTime(3600);
        bool ready = false;
        std::string failure;
        // The failure text ends up in the assertion message below: empty means neither callback
        // ran within the four frames, "none" means the request failed without a text.
        client.App().Get<Korvane::Gateway::IUserGateway>().RefreshAccountData(
            [&] { ready = true; }, [&](const std::optional<std::string>& e) { failure = e.value_or("none"); });
        client.loop.Frames(4);
        ASSERT_TRUE(ready) << failure;
        // One club belongs to the player and one to somebody else, for the two roles. The first
        // has markup in its name and a "<" in its PIN, so a label that read them as rich text
        // would show something else.
        client.http.AutoReply("leaderboard/my/subscriptions",
                              Answer(200, std::string(R"({"Records":{"Leaderboards":[{"Name":"<i>Office</i> Legends","Type":"Custom","Pin":"12<3456","CreatedById":"0f0e0d0c-0b0a-0908-0706-050403020100","Id":")") + Club +
                                             R"("},{"Name":"The Thousand","Type":"Custom","Pin":"654321","CreatedById":"11111111-0000-0000-0000-000000000000","Id":"aaaaaaaa-0000-0000-0000-000000000002"}]}})"));
        // This answers the player's own row on the global wall and on the clubs alike, so the
        // pinned row has rank 37 wherever a test does not set another reply.
        client.http.AutoReply("Leaderboard/my/", Answer(200, R"({"Records":{"Rank":37,"TotalVictories":889}})"));
        client.http.AutoReply("/this-week?page=1&", Answer(200, Page(1, 50)));
        client.http.AutoReply("/previous-week?page=1&", Answer(200, Page(1, 50, false)));
        // Avatars are refused, so no picture has to be decoded, but the requests are still
        // recorded and can be counted.
        client.http.AutoReply("cdn.test", Answer(404, ""));
    }

    // Raises the signal of a loaded dashboard directly, then gives the subscriptions, the wall and
    // the own row four frames to be asked and answered.
    void Loaded() {
        client.App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();
        client.loop.Frames(4);
    }
    Korvane::Delivery::Leaderboard::LeaderboardsDisplayer& Weeks() const { return *view->leaderboardsDisplayer; }
    WeekLeaderboardDisplayer& ThisWeek() const { return *Weeks().currentWeek; }
    WeekLeaderboardDisplayer& LastWeek() const { return *Weeks().lastWeek; }
    // Adds 1 for each recorded request whose address contains the part. The count covers the whole
    // test with SetUp, so a test either uses an address SetUp does not ask or compares with an
    // earlier count.
    size_t Sent(const std::string& part) const {
        size_t n = 0;
        for (const auto& call : client.http.Calls()) n += call.request->url.find(part) != std::string::npos;
        return n;
    }
    // Makes the page fully opaque and lets one second pass before the picture is taken. A row
    // starts 0.05 s after the one above it and fades for 0.3 s, so rows 0 to 14 are complete by
    // then (14 x 0.05 + 0.3 = 1.0). The size in the file name keeps the runs apart, as in
    // korvane-wall-global-540x960.png.
    std::string Shot(const std::string& name) {
        auto* page = dashboard->GetComponent<Korvane::Delivery::Views::UIView>();
        page->SetVisible(true);
        page->SetAlpha(1);
        client.loop.Step(1);
        auto [w, h] = GetParam();
        auto file = TestSupport::OutputFile("korvane-" + name + "-" + std::to_string(w) + "x" + std::to_string(h) +
                                            ".png");
        EXPECT_TRUE(window.SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
        return file.string();
    }

    TestSupport::ClientRig client;
    Engine::Window window;
    Engine::GameObject* dashboard = nullptr;
    LeaderboardView* view = nullptr;
    CellLeaderboard::Pool* pool = nullptr;
};

// Follows one load of the global wall from the replies in SetUp to the labels, the pinned row, the
// cells and the avatar requests.
TEST_P(WallPage, TheGlobalWeekWithCountdownAndPinnedOwnRow) {
    Loaded();
    ASSERT_EQ(ThisWeek().list->cells.size(), 50u);
    EXPECT_FALSE(view->IsRefreshing());
    // The global wall is no club, so it has a fixed title, no PIN and no bar for sharing one.
    EXPECT_EQ(view->lbName->GetText(), "WEEKLY WALL");
    EXPECT_EQ(view->lbPin->GetText(), "");
    EXPECT_FALSE(view->adminShareBar->ActiveSelf());
    ASSERT_TRUE(view->timedPrizeCountdown->Object().Parent()->ActiveSelf());
    EXPECT_EQ(view->timedPrizeCountdown->Prize->GetText(), "A £500 voucher");
    EXPECT_EQ(view->timedPrizeCountdown->text->GetText(), "3D 13H 59M UNTIL PLAYER WITH MOST VICTORIES WINS");
    // The reply for the pinned row holds only a rank and a victory count, so the name "Ann" must
    // come from the account read in SetUp.
    EXPECT_TRUE(ThisWeek().bgCell->ActiveSelf());
    EXPECT_EQ(ThisWeek().cell->rankOther->GetText(), "37");
    EXPECT_EQ(ThisWeek().cell->username->GetText(), "Ann");
    EXPECT_FALSE(Korvane::Entity::GameFlags::PlayedGame);
    EXPECT_FALSE(Weeks().emptyWallParent->ActiveSelf());

    // Cells by their rows: first place, a tie, rich-text names shown as typed, the own row by name.
    const auto& cells = ThisWeek().list->cells;
    // First place shows its own badge in place of the number, so exactly one of the two is
    // enabled.
    EXPECT_TRUE(cells[0]->rank1st->Enabled());
    EXPECT_FALSE(cells[0]->rankOther->Enabled());
    // The third cell must show the rank the server sent, 2, and not its place in the list plus
    // one.
    EXPECT_EQ(cells[2]->rankOther->GetText(), "2");
    EXPECT_EQ(cells[4]->username->GetText(), "<b>Bold</b> 5");
    EXPECT_FALSE(cells[4]->username->RichTextEnabled());
    // Cell 36 is rank 37, the row named like the player. Its neighbour shows that the highlight is
    // for that row alone.
    EXPECT_TRUE(cells[36]->IsLocalUser());
    EXPECT_TRUE(cells[36]->bg->Enabled());
    EXPECT_FALSE(cells[35]->bg->Enabled());
    for (const auto* cell : cells) EXPECT_FALSE(cell->removeUserButton->Object().ActiveSelf());

    // Avatars only for the cells seen: the first rows, not the whole page.
    std::set<std::string> asked;
    // A set, so that an address asked more than once still counts as one avatar.
    for (const auto& call : client.http.Calls()) {
        if (call.request->url.find("cdn.test") != std::string::npos) asked.insert(call.request->url);
    }
    const size_t avatars = asked.size();
    // The bounds are loose because the number of rows in view depends on the layout. The exact
    // check is the comparison with the cells that report being seen.
    EXPECT_GT(avatars, 2u);
    EXPECT_LT(avatars, 12u);
    size_t seen = 0;
    for (const auto* cell : cells) seen += cell->Seen() && !cell->IsLocalUser();  // the own row needs no download
    EXPECT_EQ(seen, avatars);
    Shot("wall-global");
}

TEST_P(WallPage, ThePreviousWeekComesFromTheServerOnceThenFromTheStore) {
    Loaded();
    // One control both switches the tab and loads the week.
    ASSERT_EQ(view->lastWeekButton, Weeks().lastButton);
    auto press = [&] {
        Weeks().lastButton->Press();
        client.loop.Frames(3);
    };
    // The first press must send the one request of this test. The later presses, before and after
    // a reload, must leave the count at 1.
    press();
    EXPECT_EQ(Sent("previous-week?page=1"), 1u);
    ASSERT_EQ(LastWeek().list->cells.size(), 50u);
    EXPECT_TRUE(Weeks().showingPreviousWeek);
    // Both weeks stay in the scene, and the tab only changes which one is opaque. A reload of one
    // must therefore not be judged by whether its object exists.
    EXPECT_EQ(LastWeek().canvasGroup->Alpha(), 1.0f);
    EXPECT_EQ(ThisWeek().canvasGroup->Alpha(), 0.0f);
    Shot("wall-previous");
    press();
    EXPECT_EQ(Sent("previous-week?page=1"), 1u);

    // The reload starts the page afresh, so the 50 rows after the next press can only come from
    // the store if no further request is counted.
    Loaded();  // a reload: the previous week again, now from the store
    press();
    EXPECT_EQ(Sent("previous-week?page=1"), 1u);
    EXPECT_EQ(LastWeek().list->cells.size(), 50u);
    auto& store = client.App().Get<Korvane::Interactor::Leaderboards::CachePreviousWeekWall>();
    EXPECT_TRUE(store.HasLatestPreviousWeekWall("GLOBAL"));
}

TEST_P(WallPage, AnEmptyWallShowsItsMarker) {
    // The test relies on a later reply for the same address taking the place of the one from
    // SetUp. Page(1, 0) has no players but still carries the prize, so the wall must count as
    // empty by its rows alone.
    client.http.AutoReply("/this-week?page=1&", Answer(200, Page(1, 0)));
    // Rank 0 stands for a player who is not on the wall: the pinned row must be hidden and no
    // victory count shown.
    client.http.AutoReply("Leaderboard/my/", Answer(200, R"({"Records":{"Rank":0,"TotalVictories":0}})"));
    Loaded();
    EXPECT_TRUE(ThisWeek().list->cells.empty());
    EXPECT_TRUE(Weeks().emptyWallParent->ActiveSelf());
    EXPECT_FALSE(ThisWeek().bgCell->ActiveSelf());
    EXPECT_EQ(ThisWeek().victoriesText->GetText(), "");
    Shot("wall-empty");
}

// Goes from the club the player owns to one they only belong to and back, because cells are reused
// between walls and must drop the owner's layout when the role changes.
TEST_P(WallPage, AClubAsOwnerAndAsMember) {
    Loaded();
    auto& select = client.App().Get<Korvane::Interactor::Leaderboards::SelectLeaderboard>();
    // Neither club page has a prize, which is why the countdown that the global wall showed must
    // be gone after the selection.
    client.http.AutoReply(std::string("Leaderboard/") + Club + "/this-week?page=1&", Answer(200, Page(1, 12, false)));
    client.http.AutoReply("Leaderboard/aaaaaaaa-0000-0000-0000-000000000002/this-week?page=1&",
                          Answer(200, Page(30, 12, false)));
    select.SelectLeaderboardById(Club);
    client.loop.Frames(4);
    ASSERT_EQ(ThisWeek().list->cells.size(), 12u);
    EXPECT_EQ(view->lbName->GetText(), "<i>Office</i> Legends");
    EXPECT_EQ(view->lbPin->GetText(), "PIN: 12<3456");
    ASSERT_TRUE(view->adminShareBar->ActiveSelf());
    EXPECT_EQ(view->adminShareText->VisibleText(), "Invite members by sharing the PIN 12<3456");
    EXPECT_NE(view->adminShareNatively->shareMessage.find("join the club with the PIN 12<3456. Not got the app yet? https://"),
              std::string::npos);
    EXPECT_FALSE(view->timedPrizeCountdown->Object().Parent()->ActiveSelf());
    EXPECT_EQ(ThisWeek().selectionBar->LocalPosition().y, -225.0f);
    const auto& cells = ThisWeek().list->cells;
    // Cell 1 is rank 2, the row with the Member id. On an owned club it offers removal, and its
    // score moves 135 to the left. On the other club further down the score must be back at 0.
    EXPECT_TRUE(cells[1]->removeUserButton->Object().ActiveSelf());
    EXPECT_EQ(cells[1]->scoreParent->AnchoredPosition().x, -135.0f);
    // The pinned row is the player's own, and an owner is not offered to remove themselves there.
    EXPECT_FALSE(ThisWeek().cell->removeUserButton->Object().ActiveSelf());
    Shot("club-owner");

    select.SelectLeaderboardById("aaaaaaaa-0000-0000-0000-000000000002");
    client.loop.Frames(4);
    EXPECT_EQ(view->lbPin->GetText(), "PIN: 654321");
    EXPECT_TRUE(view->adminShareBar->ActiveSelf());  // members share too
    for (const auto* cell : ThisWeek().list->cells) EXPECT_FALSE(cell->removeUserButton->Object().ActiveSelf());
    EXPECT_EQ(ThisWeek().list->cells[0]->scoreParent->AnchoredPosition().x, 0.0f);
    Shot("club-member");

    // This is the second load of the owned club's first page. With the first selection and the
    // reload after the removal it makes the three requests counted at the end.
    select.SelectLeaderboardById(Club);
    client.loop.Frames(4);
    // Removing a member: confirmation, the request, the reload.
    const size_t before = Sent(std::string("/members/") + Member);
    client.http.AutoReply(std::string("/members/") + Member, Answer(200, ""));
    // The press alone must not remove anybody: it opens a question and switches the button off, so
    // that it cannot be pressed again while the question waits.
    ThisWeek().list->cells[1]->removeUserButton->Press();
    client.loop.Frames(2);
    EXPECT_FALSE(ThisWeek().list->cells[1]->removeUserButton->Interactable());
    EXPECT_EQ(client.alert.OpenQuestion() != 0, true);
    Shot("club-remove-confirmation");
    // It turns true only if a text with exactly this wording exists and has rich text switched
    // off, so a missing dialog fails as well as one that reads the club's markup.
    bool literal = false;
    for (Engine::Text* text : client.scenes.PersistentScene().RootObjects().front()->GetComponentsInChildren<Engine::Text>(true)) {
        if (text->GetText() == "Are you sure you want to remove Player 2 from <i>Office</i> Legends?") {
            literal = !text->RichTextEnabled();
        }
    }
    EXPECT_TRUE(literal) << "the club's name is shown as typed";
    client.alert.Choose("Remove");
    client.loop.Frames(4);
    EXPECT_EQ(Sent(std::string("/members/") + Member), before + 1);
    EXPECT_EQ(Sent(std::string("Leaderboard/") + Club + "/this-week?page=1&"), 3u);  // reloaded after the removal
}

// Holds the replies back to put a second load signal in the middle of the first load. The second
// must wait, run once the first has ended, and fill the list from the pool.
TEST_P(WallPage, ALoadAskedDuringAnotherRunsWhenItEndsAndReloadsReusePooledCells) {
    // The dashboard's stats ask the same own-row address on the same signal: every pending one is answered.
    auto answerOwnRows = [&] {
        // A call that has been answered is no longer pending, so the loop ends when no own-row
        // request is left. The count is returned so the caller can check that at least one was
        // asked.
        size_t answered = 0;
        while (auto own = client.http.FindPending("/position")) {
            client.http.Respond(*own, 200, R"({"Records":{"Rank":37}})");
            ++answered;
        }
        return answered;
    };
    // Without automatic replies the wall requests stay open, and the test decides when each load
    // goes on. Only the subscriptions are still answered at once.
    client.http.ClearAutoReplies();
    client.http.AutoReply("leaderboard/my/subscriptions", Answer(200, R"({"Records":{"Leaderboards":[]}})"));
    client.App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();
    client.loop.Frames(1);
    ASSERT_TRUE(view->IsRefreshing());
    auto first = client.http.FindPending("/this-week?page=1&");
    ASSERT_TRUE(first);
    client.App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();  // kept, not dropped
    // The first load needs both its page and its own row before it can end and let the kept one
    // start.
    client.http.Respond(*first, 200, Page(1, 50));
    EXPECT_GE(answerOwnRows(), 1u);
    client.loop.Frames(2);
    auto second = client.http.FindPending("/this-week?page=1&");
    ASSERT_TRUE(second) << "the kept load did not run";
    // Taken after the first fill has made its 50 cells. The second fill needs 50 again, so any
    // cell not handed back to the pool would raise this number.
    const size_t made = pool->Made();
    client.http.Respond(*second, 200, Page(1, 50));
    EXPECT_GE(answerOwnRows(), 1u);
    client.loop.Frames(2);
    EXPECT_EQ(ThisWeek().list->cells.size(), 50u);
    EXPECT_EQ(pool->Made(), made);  // the second fill took the cells the first gave back
    EXPECT_FALSE(view->IsRefreshing());
}

TEST_P(WallPage, RowsFadeInOneAfterAnotherAndThePinnedRowAtOnce) {
    Loaded();
    client.loop.Step(1);  // the first fill's later rows are still fading in: a reused cell drops that fade
    // Twelve rows are enough to see the staggered start: row 10 begins at 0.5 s and row 11 at 0.55
    // s.
    std::vector<Korvane::Entity::LeaderboardData> rows(12);
    for (int i = 0; i < 12; ++i) rows[size_t(i)] = {std::string("id"), "Row " + std::to_string(i), std::string(""), i + 1, 5};
    ThisWeek().list->Populate(rows);
    // The index -1 marks the pinned row, which has no place in the stagger and fades at once. The
    // position -1 in the data is a different thing: it means there is no rank.
    ThisWeek().cell->Init(std::any(Korvane::Entity::LeaderboardData{std::nullopt, std::string("Ann"), std::string(""), -1, 0}), -1);
    const auto& cells = ThisWeek().list->cells;
    // Reads through a reference to the list's own vector, so it follows the cells after each
    // Populate.
    auto alpha = [&](size_t i) { return cells[i]->Group()->Alpha(); };
    EXPECT_EQ(alpha(0), 0.0f);
    EXPECT_EQ(alpha(10), 0.0f);
    client.loop.Step(0.15);  // half of row 0's fade; the pinned row fades from the start too
    // Half of the 0.3 s fade should give about 0.5. The wide bounds leave room for the shape of
    // the curve and the length of a frame.
    EXPECT_GT(alpha(0), 0.2f);
    EXPECT_LT(alpha(0), 0.8f);
    EXPECT_GT(ThisWeek().cell->Group()->Alpha(), 0.2f);
    EXPECT_EQ(alpha(10), 0.0f);
    client.loop.Step(0.34);  // 0.49 s: row 10 waits 10 x 0.05 s
    EXPECT_EQ(alpha(0), 1.0f);
    EXPECT_EQ(alpha(10), 0.0f);
    client.loop.Step(0.16);  // 0.65 s: half way
    EXPECT_GT(alpha(10), 0.2f);
    EXPECT_LT(alpha(10), 0.8f);
    client.loop.Step(0.2);  // 0.85 s
    EXPECT_EQ(alpha(10), 1.0f);
    EXPECT_EQ(alpha(11), 1.0f);  // 0.55 + 0.3 s
    // The rank of a row without one reads "-"; the first place keeps its look on the player's own row.
    EXPECT_EQ(ThisWeek().cell->rankOther->GetText(), "-");
    // One row that is both the player's own and in first place. The highlight behind own rows must
    // give way to the look of first place.
    std::vector<Korvane::Entity::LeaderboardData> own{{std::string("me"), std::string("Ann"), std::string(""), 1, 9}};
    ThisWeek().list->Populate(own);
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_TRUE(cells[0]->IsLocalUser());
    EXPECT_FALSE(cells[0]->bg->Enabled());
    EXPECT_TRUE(cells[0]->rank1st->Enabled());

    // Something other than a wall row is refused without a crash, and the row shown stays.
    cells[0]->Init(std::any(42), 0);
    EXPECT_EQ(cells[0]->username->GetText(), "Ann");
}

TEST_P(WallPage, ScrollingAThousandMemberWallToItsEndAsksEachPageOnceInOrder) {
    const std::string thousand = "aaaaaaaa-0000-0000-0000-000000000002";
    // Page 1 holds ranks 1 to 50 and page 20 holds 951 to 1000. Page 21 is answered with an empty
    // list, in case the wall asks once more to find its end.
    for (int page = 1; page <= 21; ++page) {
        client.http.AutoReply("Leaderboard/" + thousand + "/this-week?page=" + std::to_string(page) + "&",
                              Answer(200, page <= 20 ? Page((page - 1) * 50 + 1, 50, false) : Page(0, 0, false)));
    }
    Loaded();
    client.App().Get<Korvane::Interactor::Leaderboards::SelectLeaderboard>().SelectLeaderboardById(thousand);
    client.loop.Frames(4);
    ASSERT_EQ(ThisWeek().list->cells.size(), 50u);
    auto* scroll = ThisWeek().list->Object().Parent()->GetComponent<Engine::ScrollRect>();
    ASSERT_NE(scroll, nullptr);
    std::vector<std::string> pages;
    size_t seenCalls = 0;
    // Each round jumps to the end and gives the next page two frames. The limit of 200 rounds
    // makes a wall that stops growing fail in the checks below and not hang.
    for (int i = 0; i < 200 && ThisWeek().list->cells.size() < 1000; ++i) {
        scroll->SetVerticalNormalizedPosition(0);  // to the end, as a fling would
        client.loop.Frames(2);
        const auto& calls = client.http.Calls();
        // The index is kept between rounds, so each recorded call is looked at once and the pages
        // are listed in the order they were asked.
        for (; seenCalls < calls.size(); ++seenCalls) {
            const std::string& url = calls[seenCalls].request->url;
            auto at = url.find(thousand + "/this-week?page=");
            // Cuts out what stands between "page=" and the first "&": "?page=12&pageSize=50" gives
            // "12".
            if (at != std::string::npos) pages.push_back(url.substr(url.find("page=") + 5, url.find('&') - url.find("page=") - 5));
        }
    }
    std::vector<std::string> expected;
    for (int page = 1; page <= 20; ++page) expected.push_back(std::to_string(page));
    // Drops a request for page 21, which may or may not have been sent by now. A page asked twice
    // or out of order among the first 20 still shows up as a difference, and too few pages stay
    // too few.
    pages.resize(std::min(pages.size(), expected.size()));
    EXPECT_EQ(pages, expected);
    EXPECT_EQ(ThisWeek().list->cells.size(), 1000u);
    // Avatars only for the cells that came into view, never the whole wall.
    size_t seen = 0;
    for (const auto* cell : ThisWeek().list->cells) seen += cell->Seen();
    EXPECT_LT(seen, 1000u);
}

// Both sizes have the same 9:16 shape, so they differ in scale only. The generator names the runs
// 540x960 and 720x1280, as test names may not hold the punctuation of a printed pair.
INSTANTIATE_TEST_SUITE_P(Sizes, WallPage, ::testing::Values(std::pair{540, 960}, std::pair{720, 1280}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
