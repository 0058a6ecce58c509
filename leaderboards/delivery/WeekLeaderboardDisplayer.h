#pragma once
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "leaderboards/entity/LeaderboardData.h"

namespace Engine {
class CanvasGroup;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine
namespace Korvane::Delivery::Views {
class LeaderboardView;
}

namespace Korvane::Delivery::Leaderboard {

class CellLeaderboard;
class LeaderboardCellList;

// One week's panel of the wall page: its list, the pinned own row with its backdrop, the column header and the
// selection bar.
class WeekLeaderboardDisplayer final : public Engine::Component {
public:
    // Editor fields.
    Engine::CanvasGroup* canvasGroup = nullptr;
    Engine::Text* buttonText = nullptr;
    Engine::Text* victoriesText = nullptr;
    LeaderboardCellList* list = nullptr;
    CellLeaderboard* cell = nullptr;
    Engine::GameObject* bgCell = nullptr;
    Engine::RectTransform* selectionBar = nullptr;

    // A missing own row counts as none.
    void Setup(const std::optional<Entity::LeaderboardData>& localPlayerData,
               const std::vector<Entity::LeaderboardData>& leaderboardData, bool hasLocalPlayer, bool hasPrize,
               bool isEmpty, bool isCustom);
    void Clear();
    void SetSelectionRectTransform(bool isCustom);
    void SetLbView(Views::LeaderboardView* lbView);
};

}  // namespace Korvane::Delivery::Leaderboard
