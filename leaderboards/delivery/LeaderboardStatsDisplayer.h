/*
 * Declares a component that writes one LeaderboardData row into two text labels, with its updates
 * driven from the selected-leaderboard gateway and LoadDashboard.
 */
#pragma once
#include "engine/scene/Component.h"
#include "leaderboards/entity/LeaderboardData.h"

namespace Engine {
class Text;
}
namespace Korvane::Interactor {
class LoadDashboard;
}
namespace Korvane::Interactor::Leaderboards {
class ISelectedLeaderboardGateway;
}

namespace Korvane::Delivery::Dashboard {

// The dashboard's stats block: the player's rank and victories of this week.
class LeaderboardStatsDisplayer final : public Engine::Component {
public:
    // Editor fields.
    Engine::Text* statMatchesSurvived = nullptr;  // optional
    // Shows the row's Position; may be null, like the label above.
    Engine::Text* statMonthlyRank = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Leaderboards::ISelectedLeaderboardGateway& walls, Interactor::LoadDashboard& dashboard);
    void UpdateStats(const Entity::LeaderboardData& obj);

private:
    void Initialize();

    // Both pointers are borrowed; Setup fills them just before it calls Initialize, which relies
    // on them.
    Interactor::Leaderboards::ISelectedLeaderboardGateway* selectedLeaderboardGateway = nullptr;
    Interactor::LoadDashboard* loadDashboard = nullptr;
};

}  // namespace Korvane::Delivery::Dashboard
