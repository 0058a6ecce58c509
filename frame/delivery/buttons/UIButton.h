#pragma once
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"

namespace Engine {
class AudioSource;
}

namespace Korvane::Delivery {

// The widget set's button: a click plays the button's own sound and fires the click at the start of a short
// sequence that eases the scale back to 1; a release without a click eases it back quicker. A press does
// nothing by itself (the press effects beside it give the feel).
class UIButton : public Engine::Button {
public:
    static constexpr double ClickScaleSeconds = 0.2;
    static constexpr double ReleaseScaleSeconds = 0.05;

    // The button's own click sound (optional; the app-wide player is not involved).
    Engine::AudioSource* clickSound = nullptr;

    bool IsClicking() const { return sequence != nullptr; }

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerClick(Engine::PointerEventData& data) override;

protected:
    void OnDestroy() override;

private:
    Engine::TweenPtr sequence;
};

}  // namespace Korvane::Delivery
