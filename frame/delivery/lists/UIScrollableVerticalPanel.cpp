/*
 * Populate builds the rows and a list of normalized scroll positions, one per entry. OnEndDrag and
 * GoTo only choose a target from that list and report a row at once; Update then eases the scroll
 * position towards the target over the following frames. An empty target means no snap is under
 * way.
 */
#include "frame/delivery/lists/UIScrollableVerticalPanel.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "frame/delivery/WidgetClock.h"
#include "frame/delivery/lists/UIScrollableVerticalCell.h"

namespace Korvane::Delivery {

void UIScrollableVerticalPanel::Populate(const std::vector<NameValue>& names) {
    for (auto* cell : cells) {
        if (!cell->IsDestroyed()) cell->Object().Destroy();
    }
    cells.clear();
    points.clear();
    // Drops a snap still running, since its target belonged to the old rows.
    target.reset();
    Engine::GameObject* parent = Content() ? &Content()->Object() : &Object();
    if (cellTemplate) cellTemplate->SetActive(false);
    for (size_t i = 0; i < names.size() && cellTemplate; ++i) {
        auto* copy = Engine::GameObject::Clone(*cellTemplate, parent);
        if (copy == nullptr) break;
        copy->SetName("Country " + std::to_string(i));
        copy->SetActive(true);
        if (auto* cell = copy->GetComponent<UIScrollableVerticalCell>()) {
            cell->Set(names[i].name, names[i].value);
            cells.push_back(cell);
        }
    }
    const size_t n = names.size();
    // The points are spread evenly from 0 to 1: five entries give 0, 0.25, 0.5, 0.75 and 1. A
    // single entry gets 0, which avoids dividing by zero.
    for (size_t i = 0; i < n; ++i) points.push_back(n > 1 ? float(i) / float(n - 1) : 0.0f);
    SetVerticalNormalizedPosition(1);
}

void UIScrollableVerticalPanel::OnEndDrag(Engine::PointerEventData& data) {
    Engine::ScrollRect::OnEndDrag(data);
    if (points.empty()) return;
    // Ends the leftover scroll momentum, which would otherwise work against the snap.
    StopMovement();
    const float position = VerticalNormalizedPosition();
    size_t nearest = 0;
    for (size_t i = 1; i < points.size(); ++i) {
        if (std::fabs(points[i] - position) < std::fabs(points[nearest] - position)) nearest = i;
    }
    target = points[nearest];
    // Points rise from the bottom while rows count from the top, so the index is turned round.
    // With five rows and a position of 0.7, the nearest point is number 3 (0.75) and row 1 is
    // reported.
    onCategoryChanged.OnNext(int(points.size() - 1 - nearest));
}

void UIScrollableVerticalPanel::GoTo(int id) {
    if (id < 0 || size_t(id) >= points.size()) return;
    StopMovement();
    target = points[size_t(id)];
    onCategoryChanged.OnNext(id);
}

void UIScrollableVerticalPanel::Update() {
    Engine::ScrollRect::Update();
    // A new drag suspends the snap; its end picks a fresh target.
    if (!target || IsDragging()) return;
    const float position = VerticalNormalizedPosition();
    // Each frame covers a share of the remaining distance: 0.02 s at a snapSpeed of 0.05 covers
    // 0.4 of it. The cap at 1 prevents overshooting on a slow frame, and a snapSpeed of 0 or less
    // jumps straight there.
    const float factor = snapSpeed > 0 ? std::min(1.0f, float(WidgetClock::DeltaTime()) / snapSpeed) : 1.0f;
    float next = position + (*target - position) * factor;
    // Moving by shares only creeps closer to the target, so the last thousandth is closed in one
    // step and the snap ends.
    if (std::fabs(*target - next) < 1e-3f) {
        next = *target;
        target.reset();
    }
    StopMovement();
    SetVerticalNormalizedPosition(next);
}

}  // namespace Korvane::Delivery
