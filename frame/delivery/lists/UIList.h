#pragma once
#include <any>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "frame/delivery/lists/UIListCell.h"

namespace Korvane::Delivery {

// A data-driven list: one cell per non-empty item, copied from a hidden template (an object made from a
// prefab that carries a UIListCell). An empty std::any is an absent item: it gets no cell but keeps its
// position, so a cell's index is its item's position in the data.
class UIList : public Engine::Component {
public:
    Engine::GameObject* cellPrototype = nullptr;

    virtual void Populate(const std::vector<std::any>& info);
    virtual void AddedCell(Engine::GameObject& /*cell*/) {}
    virtual void Clear();
    virtual void OnScrolled(Engine::Vector2 /*position*/) {}

    // Gives each cell the new item at its own position. When an item a cell stands for is absent now, or
    // the data no longer reaches it, the list is built again from the data instead; items no cell stands for
    // are ignored.
    void Refresh(const std::vector<std::any>& info);
    void AddCells(const std::vector<std::any>& info);
    void OnScroll(Engine::Vector2 position) { OnScrolled(position); }
    // Scrolls the nearest enclosing scroll view to the top.
    void ResetParentVerticalScrollView();

    const std::vector<UIListCell*>& Cells() const { return cells; }
    // The item position each cell stands for, in the order of Cells().
    const std::vector<int>& CellIndices() const { return cellIndices; }

protected:
    void Awake() override { Clear(); }

private:
    std::vector<UIListCell*> cells;
    std::vector<int> cellIndices;
};

}  // namespace Korvane::Delivery
