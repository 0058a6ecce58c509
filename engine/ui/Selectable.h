#pragma once
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/ui/PointerHandlers.h"

namespace Engine {

class Graphic;

// Base of the interactive widgets: an interactable flag, the interactability it actually has (its own flag,
// every enclosing canvas group, and being active and enabled), pointer state (over, pressed, selected) and
// an optional colour-tint transition on a target graphic (off unless chosen).
class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };
    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color highlighted{0.96f, 0.96f, 0.96f, 1};
        Color pressed{0.78f, 0.78f, 0.78f, 1};
        Color selected{0.96f, 0.96f, 0.96f, 1};
        Color disabled{0.78f, 0.78f, 0.78f, 0.5f};
    };

    bool Interactable() const { return interactable; }
    virtual void SetInteractable(bool value) { interactable = value; }
    // The own flag, every enclosing canvas group, and the component active and enabled.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const { return targetGraphic; }
    void SetTargetGraphic(Graphic* graphic) { targetGraphic = graphic; }
    Transition GetTransition() const { return transition; }
    void SetTransition(Transition value) { transition = value; }
    ColorBlock& Colors() { return colors; }

    bool IsPointerInside() const { return pointerInside; }
    bool IsPointerDown() const { return pointerDown; }
    bool HasSelection() const { return hasSelection; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnPointerEnter(PointerEventData& data) override;
    void OnPointerExit(PointerEventData& data) override;
    void OnSelect() override;
    void OnDeselect() override;

protected:
    void OnDisable() override;
    void Update() override;

private:
    bool interactable = true;
    Graphic* targetGraphic = nullptr;
    Transition transition = Transition::None;
    ColorBlock colors;
    bool pointerInside = false;
    bool pointerDown = false;
    bool hasSelection = false;
};

}  // namespace Engine
