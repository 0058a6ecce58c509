#pragma once
#include <any>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "leaderboards/delivery/CellLeaderboard.h"

namespace Korvane::Delivery::Leaderboard {

// The cells of one week's list under its vertical scroll view: filled from a batch, a page appended, cleared
// back into the pool; one frame after a change, and on every scroll, each cell is asked whether it is seen.
class LeaderboardCellList final : public Engine::Component {
public:
    // Editor fields.
    Engine::Camera* viewCamera = nullptr;

    std::vector<CellLeaderboard*> cells;
    Views::LeaderboardView* lbView = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(CellLeaderboard::Pool& pool) { this->pool = &pool; }

    void Populate(const std::vector<Entity::LeaderboardData>& info);
    void NextPageAddCells(const std::vector<Entity::LeaderboardData>& info);
    void Clear();
    void OnScroll(Engine::Vector2 position);
    void UpdateCellAppearance();
    void ResetParentVerticalScrollView();

private:
    void AddCells(const std::vector<Entity::LeaderboardData>& info);
    void PassNextFrame();

    CellLeaderboard::Pool* pool = nullptr;
    Engine::Subscription nextPass;
};

}  // namespace Korvane::Delivery::Leaderboard
