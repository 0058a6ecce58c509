/*
 * Turns pages into normalized scroll positions and moves the ScrollRect between them. A drag's end
 * picks a page and hands it to GoToPage, which records the start and target and lets Update ease
 * between them frame by frame. The current page changes, and is reported, when a move begins, not
 * when the animation ends.
 */
#include "engine/ui/PageSnapScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace Engine {

void PageSnapScrollView::Awake() {
    if (!scrollRect) scrollRect = GetComponent<ScrollRect>();
}

ScrollRect* PageSnapScrollView::Scroll() const { return scrollRect ? scrollRect : GetComponent<ScrollRect>(); }

int PageSnapScrollView::PageCount() const {
    if (pageCount > 0) return pageCount;
    auto* scroll = Scroll();
    if (!scroll || !scroll->Content()) return 0;
    int count = 0;
    auto* content = scroll->Content();
    for (size_t i = 0; i < content->ChildCount(); ++i) count += content->Child(i)->Object().ActiveSelf() ? 1 : 0;
    return count;
}

// The first page sits at 0 and the last at 1: page 1 of 5 is at 0.25. A single page stays at 0,
// which avoids dividing by zero.
float PageSnapScrollView::PagePosition(int page) const {
    int count = PageCount();
    return count > 1 ? static_cast<float>(page) / static_cast<float>(count - 1) : 0.0f;
}

void PageSnapScrollView::Select(int page) {
    if (page == current) return;
    // Stored before the notification, so subscribers already read the new page from CurrentPage.
    current = page;
    pageChanged.OnNext(current);
}

void PageSnapScrollView::GoToPage(int page, bool animated) {
    auto* scroll = Scroll();
    int count = PageCount();
    if (!scroll || count == 0) return;
    // Lets OnEndDrag pass a neighbour beyond either end: a flick past the last page settles back
    // on it.
    page = std::clamp(page, 0, count - 1);
    scroll->StopMovement();
    from = scroll->HorizontalNormalizedPosition();
    to = PagePosition(page);
    elapsed = 0;
    snapping = animated && snapSeconds > 0;
    if (!snapping) scroll->SetHorizontalNormalizedPosition(to);
    Select(page);
}

// Otherwise Update would go on pulling the content against the drag.
void PageSnapScrollView::OnBeginDrag(PointerEventData&) { snapping = false; }

void PageSnapScrollView::OnEndDrag(PointerEventData& data) {
    auto* scroll = Scroll();
    int count = PageCount();
    if (!scroll || count == 0 || data.button != PointerEventData::Button::Left) return;
    float position = std::clamp(scroll->HorizontalNormalizedPosition(), 0.0f, 1.0f);
    // With 4 pages, position 0.4 gives 1.2 and so page 1. A flick adds a step only if this is
    // still the current page; a drag past the halfway point has already changed it.
    int nearest = count > 1 ? static_cast<int>(std::lround(position * static_cast<float>(count - 1))) : 0;
    float speed = scroll->Velocity().x;
    // The content moves left (negative speed) when the finger flicks towards the next page.
    if (nearest == current && std::fabs(speed) >= flickSpeed) nearest += speed < 0 ? 1 : -1;
    GoToPage(nearest);
}

void PageSnapScrollView::Update() {
    if (!snapping) return;
    auto* scroll = Scroll();
    auto* loop = MainLoop::CurrentOrNull();
    if (!scroll || !loop) return;
    elapsed += static_cast<float>(loop->GetTime().UnscaledDeltaTime());
    float t = std::min(1.0f, elapsed / snapSeconds);
    // Halfway through the time, 1 - 0.125 = 0.875 of the way is done.
    float eased = 1 - (1 - t) * (1 - t) * (1 - t);  // ease out: fast start, gentle landing
    scroll->SetHorizontalNormalizedPosition(from + (to - from) * eased);
    if (t >= 1) snapping = false;
}

}  // namespace Engine
