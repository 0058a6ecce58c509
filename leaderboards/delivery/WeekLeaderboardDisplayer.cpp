/*
 * Fills and empties one week's panel. Setup populates the list and the pinned own row but leaves
 * the panel's alpha alone, while Clear sets it to 0, so making the panel visible is left to its
 * owner.
 */
#include "leaderboards/delivery/WeekLeaderboardDisplayer.h"

#include <any>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "leaderboards/delivery/CellLeaderboard.h"
#include "leaderboards/delivery/LeaderboardCellList.h"

namespace Korvane::Delivery::Leaderboard {

void WeekLeaderboardDisplayer::Setup(const std::optional<Entity::LeaderboardData>& localPlayerData,
                                     const std::vector<Entity::LeaderboardData>& leaderboardData, bool hasLocalPlayer,
                                     bool /*hasPrize*/, bool isEmpty, bool isCustom) {
    if (list) list->Populate(leaderboardData);
    if (victoriesText) victoriesText->SetText(isEmpty ? "" : "VICTORIES");
    SetSelectionRectTransform(isCustom);
    // The flag alone is not enough: true with no row becomes false here, which is what makes the
    // dereference of localPlayerData below valid.
    hasLocalPlayer = hasLocalPlayer && localPlayerData.has_value();
    // With neither rows nor an own row, cell and bgCell keep their state; Clear is what hides
    // them.
    if (isEmpty && !hasLocalPlayer) return;
    if (hasLocalPlayer && cell) cell->Init(std::any(*localPlayerData), -1);
    if (bgCell) bgCell->SetActive(hasLocalPlayer);
}

void WeekLeaderboardDisplayer::Clear() {
    if (canvasGroup) canvasGroup->SetAlpha(0);
    if (list) {
        list->Clear();
        // The scroll view is reset once the cells are gone.
        list->ResetParentVerticalScrollView();
    }
    if (cell) cell->Hide();
    if (bgCell) bgCell->SetActive(false);
}

void WeekLeaderboardDisplayer::SetSelectionRectTransform(bool isCustom) {
    // A custom club's bar sits 225 units lower than the global wall's.
    if (selectionBar) selectionBar->SetLocalPosition(isCustom ? Engine::Vector3{0, -225, 0} : Engine::Vector3{0, 0, 0});
}

void WeekLeaderboardDisplayer::SetLbView(Views::LeaderboardView* lbView) {
    if (list) list->lbView = lbView;
}

}  // namespace Korvane::Delivery::Leaderboard
