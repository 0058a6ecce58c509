#pragma once
#include "engine/core/Subject.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class ScrollRect;

// Horizontal paging for a scroll view whose content holds its pages side by side, one viewport wide each: a
// released drag settles on the nearest page, or on the neighbour when the finger flicked towards it; GoToPage
// moves there in `snapSeconds` (real time, like the scroll view's own movement). Pages are numbered from 0.
// OnPageChanged reports the page each move settles on, when it is another than before. Put it on the scroll
// view's object (or set `scrollRect`); a nested vertical scroll view may hand it the drags that are its.
class PageSnapScrollView : public Component, public IBeginDragHandler, public IEndDragHandler {
public:
    ScrollRect* scrollRect = nullptr;  // none: the scroll view on this object
    int pageCount = 0;                 // 0: one page per active child of the content
    float snapSeconds = 0.25f;
    float flickSpeed = 500;            // content speed (units per second) that counts as a flick

    int PageCount() const;
    int CurrentPage() const { return current; }
    bool IsSnapping() const { return snapping; }
    // Clamped to the pages there are; `animated` false jumps at once.
    void GoToPage(int page, bool animated = true);
    const Observable<int>& OnPageChanged() const { return pageChanged; }

    void OnBeginDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;

protected:
    void Awake() override;
    void Update() override;

private:
    ScrollRect* Scroll() const;
    float PagePosition(int page) const;
    void Select(int page);

    int current = 0;
    bool snapping = false;
    float from = 0;
    float to = 0;
    float elapsed = 0;
    Subject<int> pageChanged;
};

}  // namespace Engine
