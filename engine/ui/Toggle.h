#pragma once
#include "engine/core/Subject.h"
#include "engine/ui/Selectable.h"

namespace Engine {

class Graphic;

// An on/off switch: a click flips it when interactable; the checkmark graphic is shown exactly while on;
// OnValueChanged carries the new state of each change (SetIsOnWithoutNotify changes silently).
class Toggle : public Selectable, public IPointerClickHandler {
public:
    bool IsOn() const { return isOn; }
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);
    const Observable<bool>& OnValueChanged() const { return onValueChanged; }
    Graphic* Checkmark() const { return checkmark; }
    void SetCheckmark(Graphic* graphic);

    void OnPointerClick(PointerEventData& data) override;

protected:
    void Awake() override;

private:
    void ShowState();
    bool isOn = false;
    Graphic* checkmark = nullptr;
    Subject<bool> onValueChanged;
};

}  // namespace Engine
