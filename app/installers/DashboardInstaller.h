#pragma once
#include <memory>
#include <vector>

#include "app/installers/BindingRow.h"
#include "home/delivery/BackgroundHandsView.h"
#include "frame/delivery/installers/Installer.h"
#include "contest/gateway/PublicGamesGateway.h"
#include "home/delivery/IShowBackgroundHands.h"
#include "home/delivery/PrivateGameDisplayer.h"
#include "home/interactor/ClaimPrize.h"
#include "home/interactor/RefreshPrizesOnDashLoad.h"
#include "home/interactor/RefreshPrizesOnPublicGameRetrieved.h"
#include "leaderboards/delivery/CellLeaderboard.h"
#include "server/interactor/RefreshAccountDataOnDashLoad.h"
#include "telemetry/interactor/TrackDashboardEvents.h"

namespace Korvane::Delivery::Installers {

// The "Dashboard" scene's wiring: scene singles (among them a second PublicGamesGateway, local to the scene,
// which the scene's objects receive while app-wide objects keep the app-wide one), the scene's own view
// objects, the pool of wall row cells and the factories of club rows and private contest cards. The fields
// (the scene's objects and templates) are added with the classes they hold.
class DashboardInstaller final : public MonoInstaller {
public:
    // Editor fields: the scene's objects that its container hands out.
    Views::IShowBackgroundHands* backgroundHandsView = nullptr;
    std::shared_ptr<Dashboard::PrivateGameDisplayer::Factory> privateGameDisplayerFactory;
    Leaderboard::CellLeaderboard::Pool* cellLeaderboardPool = nullptr;

    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    std::vector<BindingRow> Rows() {
        return {
            Single<Interactor::Communication::RefreshPrizesOnPublicGameRetrieved>(),
            Single<Gateway::PublicGamesGateway, Gateway::IPublicGamesGateway>(),
            Single<Interactor::RefreshAccountDataOnDashLoad>(),
            Single<Interactor::Communication::RefreshPrizesOnDashLoad>(),
            Single<Interactor::Tracking::ProductAnalytics::TrackDashboardEvents>(),
            Single<Interactor::Communication::ClaimPrize>(),
            Instance<Views::IShowBackgroundHands>(backgroundHandsView, "DashboardInstaller"),
            Pending("IShowNewLeaderboard"),   // instance: newLeaderboardView
            Named("CellLeaderboard.Pool", Instance<Leaderboard::CellLeaderboard::Pool>(cellLeaderboardPool, "DashboardInstaller")),
            Pending("CellCustomLeaderboard.Factory"),  // copies of customLeaderboard
            FactoryRow(),  // copies of the private contest card template
        };
    }

private:
    BindingRow FactoryRow() {
        BindingRow row = Instance<Dashboard::PrivateGameDisplayer::Factory>(privateGameDisplayerFactory.get(),
                                                                           "DashboardInstaller");
        // A nested class: its short name would lose the card it makes.
        row.name = "PrivateGameDisplayer.Factory";
        row.boundType = row.name;
        return row;
    }
};

}  // namespace Korvane::Delivery::Installers
