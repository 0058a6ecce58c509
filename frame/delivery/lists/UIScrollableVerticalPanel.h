#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/ui/ScrollRect.h"

namespace Korvane::Delivery {

class UIScrollableVerticalCell;

// A vertical list of name/value rows that snaps to the nearest row when a drag ends and reports the row.
class UIScrollableVerticalPanel final : public Engine::ScrollRect {
public:
    struct NameValue {
        std::string name;
        std::string value;
    };

    float snapSpeed = 0.05f;
    Engine::GameObject* cellTemplate = nullptr;  // an object made from a prefab carrying the row component

    void Populate(const std::vector<NameValue>& names);
    void GoTo(int id);
    const Engine::Observable<int>& OnCategoryChanged() const { return onCategoryChanged; }
    const std::vector<float>& SnapPoints() const { return points; }
    const std::vector<UIScrollableVerticalCell*>& Cells() const { return cells; }
    bool IsSnapping() const { return target.has_value(); }

    void OnEndDrag(Engine::PointerEventData& data) override;

protected:
    void Update() override;

private:
    std::vector<UIScrollableVerticalCell*> cells;
    std::vector<float> points;
    std::optional<float> target;
    Engine::Subject<int> onCategoryChanged;
};

}  // namespace Korvane::Delivery
