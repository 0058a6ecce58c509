/*
 * Keeps two dashboard labels at the player's position and victories on the global wall. A position
 * already known is shown at once; after that, dashboard loads and the gateway's own update signal
 * both lead to UpdateStats.
 */
#include "leaderboards/delivery/LeaderboardStatsDisplayer.h"

#include <string>

#include "engine/core/Resolver.h"
#include "engine/ui/Text.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Delivery::Dashboard {

void LeaderboardStatsDisplayer::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Leaderboards::ISelectedLeaderboardGateway>(),
          resolve.Get<Interactor::LoadDashboard>());
}

void LeaderboardStatsDisplayer::Setup(Interactor::Leaderboards::ISelectedLeaderboardGateway& walls,
                                      Interactor::LoadDashboard& dashboard) {
    selectedLeaderboardGateway = &walls;
    loadDashboard = &dashboard;
    // Setup subscribes as well as storing the pointers, so it should run once: a second call would
    // add a second set of handlers.
    Initialize();
}

void LeaderboardStatsDisplayer::Initialize() {
    if (const auto& known = selectedLeaderboardGateway->GlobalLbPosition()) UpdateStats(*known);
    loadDashboard->OnLoaded().Subscribe(Life().Guard([this](uint32_t) {
        if (const auto& known = selectedLeaderboardGateway->GlobalLbPosition()) {
            UpdateStats(*known);
            return;
        }
        // Asked for only when a dashboard load finds no known position. A failed request is
        // ignored and the labels keep their text.
        selectedLeaderboardGateway->GetCurrentLbPosition(
            "this-week", Life().Guard([this](const Entity::LeaderboardData& row) { UpdateStats(row); }),
            [](const std::optional<std::string>&) {});
    }));
    selectedLeaderboardGateway->OnGlobalLbPositionUpdated().Subscribe(
        Life().Guard([this](const Entity::LeaderboardData& row) { UpdateStats(row); }));
}

void LeaderboardStatsDisplayer::UpdateStats(const Entity::LeaderboardData& obj) {
    // Each label is checked on its own, so a layout may carry just one of them.
    if (statMatchesSurvived) statMatchesSurvived->SetText(std::to_string(obj.Victories));
    if (statMonthlyRank) statMonthlyRank->SetText(std::to_string(obj.Position));
}

}  // namespace Korvane::Delivery::Dashboard
