#pragma once
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "engine/ui/Selectable.h"

namespace Engine {

// A push button: a click (press and release on it, no drag between) fires OnClick when the button is
// interactable, its enclosing groups allow it, and it is active and enabled.
class Button : public Selectable, public IPointerClickHandler {
public:
    const Observable<Unit>& OnClick() const { return onClick; }
    void OnPointerClick(PointerEventData& data) override;
    // The click handling itself, under the same checks (what a click runs; also for code that clicks).
    void Press();

private:
    Subject<Unit> onClick;
};

}  // namespace Engine
