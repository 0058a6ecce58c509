#include <gtest/gtest.h>

#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "home/delivery/ClaimWinningsView.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/WinningsDisplayer.h"
#include "home/delivery/LastWinnerDisplayer.h"
#include "home/delivery/LiveGameDisplayer.h"
#include "home/delivery/UserDisplayer.h"
#include "home/interactor/IPrizeGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "tests/home/StartUpRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Dashboard::LiveGameDisplayer;
using Korvane::Delivery::Views::DashboardView;

// The run's own composition root from the start to the dashboard against devserver over TLS: the card shows
// the server's next contest and the last winner, the won prizes are fetched, and the join of a live contest
// leads into the contest scene once.
class DashboardRoadTest : public StartUpRig {
protected:
    LiveGameDisplayer* Card() {
        auto* view = ViewAs<DashboardView>("DashboardView");
        return view ? view->liveGameDisplayer : nullptr;
    }
    size_t SceneLoads() const {
        const std::string text = logs.AllText();
        size_t count = 0;
        for (size_t at = text.find("Loading the contest scene"); at != std::string::npos;
             at = text.find("Loading the contest scene", at + 1)) {
            ++count;
        }
        return count;
    }
};

TEST_F(DashboardRoadTest, TheDashboardShowsTheNextContestAndTheLastWinnerAndItsJoinLeadsIntoTheContestScene) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
    loop.Clock().Set(std::chrono::system_clock::now());
    // Without a cover picture: the card keeps its normal look (a downloaded cover turns it into the sponsored one).
    server.Post("/game/public", {{"lobbyOpensInSeconds", 300},
                                 {"startsAfterLobbySeconds", 600},
                                 {"media", {{"dashboardImageUrl", ""}}}});
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();

    ASSERT_TRUE(PumpUntil([&] {
        auto* card = Card();
        return card && card->card->ActiveSelf() && !card->nextGame->GetText().empty() &&
               card->lastWinnerDisplayer->Object().ActiveSelf();
    })) << logs.AllText();
    LiveGameDisplayer& card = *Card();
    EXPECT_TRUE(card.normalBg->ActiveSelf());
    EXPECT_FALSE(card.liveBg->ActiveSelf());
    EXPECT_EQ(card.lastWinnerDisplayer->user->CurrentName(), "Mira Okafor");
    EXPECT_EQ(card.lastWinnerDisplayer->winnerPrize->GetText(), "£250 CASH");
    EXPECT_GE(Requests("/game-service/api/Prize"), 1u) << "the won prizes follow the next contest";

    // The lobby opens: the next fetch finds the contest joinable, the card goes live and the one automatic
    // join after a start takes it into the contest scene.
    const auto seeded = server.Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 600}});
    // The client's clock only moves with the frames; a little ahead of the server's, the lobby is surely open.
    loop.Clock().Set(std::chrono::system_clock::now() + std::chrono::seconds(2));
    App().Get<Korvane::Interactor::RetrieveUpcomingPublicGame>().Retrieve();
    ASSERT_TRUE(PumpUntil([&] { return scenes.IsLoaded("Game"); }))
        << logs.AllText();
    auto& active = App().Get<Korvane::Interactor::IActiveGameInfoGateway>();
    ASSERT_TRUE(active.Game());
    EXPECT_EQ(active.Game()->Id().ToString(), seeded["gameId"].get<std::string>());
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_EQ(SceneLoads(), 1u);
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u) << logs.AllText();
}

TEST_F(DashboardRoadTest, AWonPrizeShowsTheBannerAndIsClaimedOverTheWire) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
    loop.Clock().Set(std::chrono::system_clock::now());
    server.Post("/prizes", {{"prizes",
                             {{{"Id", "6b0e9a8c-1d2e-4f3a-8b7c-0d1e2f3a4b5c"},
                               {"Status", "Claimable"},
                               {"AwardedAt", "2026-12-21T18:05:00Z"},
                               {"PrizePosition", "1st"},
                               {"PrizeType", "Contest prize"},
                               {"venueName", "Korvane"},
                               {"PrizeDescription", "£250 CASH"},
                               {"PrizeCategory", "Cash"}}}}});
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    auto* view = ViewAs<DashboardView>("DashboardView");
    ASSERT_TRUE(PumpUntil([&] { return view->winnings->Object().ActiveSelf(); })) << logs.AllText();
    EXPECT_EQ(view->winnings->prizeStatusText->GetText(), "CLAIM YOUR PRIZE");

    view->BnClaimWinnings();
    auto& claim = *view->winnings->claimWinningsView;
    ASSERT_TRUE(PumpUntil([&] { return claim.IsVisible() && !view->IsVisible(); }));
    claim.nameField->SetText("Mira Okafor");
    claim.emailField->SetText("mira@example.com");
    claim.Claim();
    ASSERT_TRUE(PumpUntil([&] { return view->IsVisible() && !claim.IsVisible(); })) << logs.AllText();
    const auto recorded = server.Get("/prizes");
    ASSERT_EQ(recorded["claims"].size(), 1u) << recorded.dump();
    EXPECT_EQ(recorded["claims"][0]["body"],
              (nlohmann::json{{"claimRequestId", "6b0e9a8c-1d2e-4f3a-8b7c-0d1e2f3a4b5c"}, {"email", "mira@example.com"}}));
    EXPECT_EQ(recorded["tenants"]["korvane"][0]["Status"], "Pending");
    // Back on the dashboard the banner shows the same prize as pending.
    ASSERT_TRUE(PumpUntil([&] {
        return view->winnings->Object().ActiveSelf() && view->winnings->prizeStatusText->GetText() == "CLAIM PENDING";
    }));
}

TEST_F(DashboardRoadTest, APrizeReceivedNotificationBringsTheBannerWhileTheDashboardShows) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
    loop.Clock().Set(std::chrono::system_clock::now());
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    auto* view = ViewAs<DashboardView>("DashboardView");
    ASSERT_TRUE(PumpUntil([&] { return logs.Contains("[Notification Hub] Connected"); })) << logs.AllText();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
    EXPECT_FALSE(view->winnings->Object().ActiveSelf()) << "no prize yet";

    server.Post("/prizes", {{"prizes",
                             {{{"Id", "7c1f0b9d-2e3f-4a5b-9c8d-1e2f3a4b5c6d"},
                               {"Status", "Claimable"},
                               {"AwardedAt", "2026-12-26T18:05:00Z"},
                               {"PrizeType", "Contest prize"},
                               {"venueName", "Korvane"},
                               {"PrizeDescription", "A bike"},
                               {"PrizeCategory", "Other"}}}}});
    server.Post("/prizes/received", nlohmann::json::object());
    ASSERT_TRUE(PumpUntil([&] { return view->winnings->Object().ActiveSelf(); })) << logs.AllText();
    EXPECT_EQ(view->winnings->prizeStatusText->GetText(), "CLAIM YOUR PRIZE");
}

}  // namespace
}  // namespace HomeTests
