/*
 * Builds cells by cloning the template under this object and keeps two parallel vectors, the cells
 * and the data position of each. Populate replaces everything, AddCells appends, and Refresh
 * reuses the existing cells where it can. The two vectors must grow and empty together, because
 * Refresh pairs them by index.
 */
#include "frame/delivery/lists/UIList.h"

#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"UIList"};
}  // namespace

void UIList::Populate(const std::vector<std::any>& info) {
    Clear();
    AddCells(info);
}

void UIList::Clear() {
    for (auto* cell : cells) {
        // A cell may have been destroyed elsewhere in the meantime, so that is checked before its
        // object is touched.
        if (cell != nullptr && !cell->IsDestroyed()) cell->Object().Destroy();
    }
    cells.clear();
    cellIndices.clear();
    if (cellPrototype) cellPrototype->SetActive(false);
}

void UIList::AddCells(const std::vector<std::any>& info) {
    if (cellPrototype == nullptr) return;
    for (size_t i = 0; i < info.size(); ++i) {
        if (!info[i].has_value()) continue;
        auto* copy = Engine::GameObject::Clone(*cellPrototype, &Object(), true);
        if (copy == nullptr) continue;
        copy->GetTransform().SetLocalScale(Engine::Vector3::One());
        copy->SetActive(true);
        auto* cell = copy->GetComponent<UIListCell>();
        if (cell == nullptr) {
            ClassLog.Warning("The cell template carries no list cell: " + cellPrototype->Name());
            copy->Destroy();
            continue;
        }
        // The cell is recorded before Init and AddedCell run, so both already find it in Cells().
        cells.push_back(cell);
        // Positions count from 0 within the vector passed in, so a second AddCells call without a
        // Clear starts again at 0.
        cellIndices.push_back(int(i));
        cell->Init(info[i], int(i));
        AddedCell(*copy);
    }
}

void UIList::Refresh(const std::vector<std::any>& info) {
    // All cells are checked before one is updated. Data of A, empty, C gives cells at positions 0
    // and 2; refreshing with only two items fails at position 2 and rebuilds the list.
    for (size_t k = 0; k < cells.size(); ++k) {
        const size_t index = size_t(cellIndices[k]);
        if (index >= info.size() || !info[index].has_value()) {
            Populate(info);
            return;
        }
    }
    for (size_t k = 0; k < cells.size(); ++k) cells[k]->Init(info[size_t(cellIndices[k])], cellIndices[k]);
}

void UIList::ResetParentVerticalScrollView() {
    // A normalized y of 1 is the top of the content.
    if (auto* scroll = GetComponentInParent<Engine::ScrollRect>(true)) scroll->SetNormalizedPosition({0, 1});
}

}  // namespace Korvane::Delivery
