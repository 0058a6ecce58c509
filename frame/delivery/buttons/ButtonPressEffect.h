#pragma once
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {
class RectTransform;
}

namespace Korvane::Delivery {

// The press state machine shared by the effects that sink a button's content while it is held: a press
// (one finger only) sinks it, a release or the finger leaving raises it, and a finger that started on the
// button and comes back while still held sinks it again.
class ButtonPressEffect : public Engine::Component,
                          public Engine::IPointerDownHandler,
                          public Engine::IPointerUpHandler,
                          public Engine::IPointerEnterHandler,
                          public Engine::IPointerExitHandler {
public:
    bool isDown = false;
    bool wasStartOnThisButton = false;

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerEnter(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

protected:
    // Switched off while held (a button that became non-interactable): the content goes back up.
    void OnDisable() override;

    // A layout rectangle under the object, with a watch on its life.
    struct Moved {
        Engine::RectTransform* rect;
        Engine::Lifetime::Watcher alive;
    };

    virtual void PressDown() = 0;
    virtual void Release() = 0;
    // Whether a release on the object may raise the content (the sprite swap also wants one finger only).
    virtual bool ReleaseAllowed() const { return true; }
    // Every layout rectangle under the object that is active in the hierarchy, the object's own excluded.
    std::vector<Moved> ActiveDescendants() const;

private:
    void Down();
    void Up();
};

}  // namespace Korvane::Delivery
