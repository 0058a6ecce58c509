#pragma once
#include "engine/ui/ScrollRect.h"

namespace Korvane::Delivery {

// A scroll view inside a paging scroll view: a drag along the axis it cannot scroll belongs to the pager
// (the enclosing scroll view and its page snap), any other drag to itself.
class ScrollRectNested final : public Engine::ScrollRect {
public:
    Engine::ScrollRect* parentScrollRect = nullptr;
    // The page snap of the enclosing view; it takes the start and end of the drags handed to it.
    Engine::IBeginDragHandler* horizontalScrollSnapBegin = nullptr;
    Engine::IEndDragHandler* horizontalScrollSnapEnd = nullptr;

    bool RouteToParent() const { return routeToParent; }

    void OnInitializePotentialDrag(Engine::PointerEventData& data) override;
    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

private:
    bool routeToParent = false;
};

}  // namespace Korvane::Delivery
