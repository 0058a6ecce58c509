/*
 * Keeps one list of pooled cells in step with the batches it is given. Populate replaces the
 * content and NextPageAddCells extends it; both then schedule a visibility pass for the next
 * frame, and scrolling runs the same pass at once. In that pass a marked last cell can lead
 * LeaderboardView to append the next page here.
 */
#include "leaderboards/delivery/LeaderboardCellList.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::Delivery::Leaderboard {

void LeaderboardCellList::Inject(Engine::Resolver& resolve) {
    if (auto* found = resolve.TryGet<CellLeaderboard::Pool>()) Setup(*found);
}

void LeaderboardCellList::Populate(const std::vector<Entity::LeaderboardData>& info) {
    Clear();
    AddCells(info);
    PassNextFrame();
}

void LeaderboardCellList::NextPageAddCells(const std::vector<Entity::LeaderboardData>& info) {
    AddCells(info);
    PassNextFrame();
}

void LeaderboardCellList::AddCells(const std::vector<Entity::LeaderboardData>& info) {
    // Without a pool the list stays empty.
    if (!pool) return;
    // Only the newest batch's last cell may ask for the next page.
    for (CellLeaderboard* cell : cells) {
        cell->isLastCell = false;
        cell->lbView = nullptr;
    }
    for (size_t i = 0; i < info.size(); ++i) {
        CellLeaderboard* cell = pool->Spawn();
        if (!cell) return;
        cell->Object().SetParent(&Object(), false);
        cell->Object().GetTransform().SetLocalScale({1, 1, 1});
        cell->Object().SetActive(true);
        cells.push_back(cell);
        // The index restarts at 0 for each batch, so a later page fades in without waiting for the
        // rows above it.
        cell->Init(std::any(info[i]), static_cast<int>(i));
        // Of a batch of 20, the cell at index 19 is marked. An empty batch marks none, and as the
        // old marks are already gone, scrolling asks for no further page.
        if (i + 1 == info.size()) {
            cell->isLastCell = true;
            cell->lbView = lbView;
        }
    }
}

void LeaderboardCellList::Clear() {
    for (CellLeaderboard* cell : cells) cell->Despawn();
    cells.clear();
}

void LeaderboardCellList::OnScroll(Engine::Vector2) { UpdateCellAppearance(); }

void LeaderboardCellList::UpdateCellAppearance() {
    // Without a camera no cell is ever judged seen, so avatars and further pages are not requested
    // from here.
    if (!viewCamera) return;
    // The cells are judged where the layout puts them, even when it has not run since they came.
    Engine::LayoutRebuilder::RebuildDirty();
    if (Engine::RectTransform* rect = Object().GetRectTransform()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    const auto snapshot = cells;  // a cell coming into view may append a page
    for (CellLeaderboard* cell : snapshot) cell->UpdateAppearance(*viewCamera);
}

void LeaderboardCellList::ResetParentVerticalScrollView() {
    // Only the nearest scroll view above the list is moved; the walk stops there and leaves outer
    // ones alone.
    for (Engine::GameObject* parent = Object().Parent(); parent; parent = parent->Parent()) {
        if (auto* scroll = parent->GetComponent<Engine::ScrollRect>()) {
            scroll->SetNormalizedPosition({0, 1});
            return;
        }
    }
}

void LeaderboardCellList::PassNextFrame() {
    // Drops a pass still waiting, so several changes within one frame end in a single pass.
    nextPass.Dispose();
    nextPass = Engine::MainLoop::Current().GetScheduler().NextFrame([this] { UpdateCellAppearance(); }, &Life());
}

}  // namespace Korvane::Delivery::Leaderboard
