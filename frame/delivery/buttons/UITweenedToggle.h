#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
class Transform;
}  // namespace Engine

namespace Korvane::Delivery {

// The animated on/off switch of the settings page: the handle slides between two marker positions while the
// on-state faces fade. The state changes at once; the animation takes `time`. Taps do not switch it by
// themselves: the settings controls set it from the stored or server value.
class UITweenedToggle final : public Engine::Component {
public:
    Engine::Image* bgOn = nullptr;
    Engine::Image* handleOn = nullptr;
    Engine::Transform* handle = nullptr;
    Engine::Transform* offPos = nullptr;
    Engine::Transform* onPos = nullptr;
    float time = 0.1f;

    bool isOn() const { return on; }
    // Switches only when the state differs.
    void SetToggle(bool value);
    void OnToggle();

private:
    bool on = false;
};

}  // namespace Korvane::Delivery
