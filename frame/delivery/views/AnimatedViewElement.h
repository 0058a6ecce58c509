#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "frame/entity/AnimationConfig.h"

namespace Korvane::Delivery::Views {

// A part of a screen that animates in and out with its screen: its tween lasts its setting's time, starts
// delay x index seconds later, and is eased by the setting's curve on the way in and curveOut on the way out.
// The setting is read once, when the part is created.
class AnimatedViewElement : public Engine::Component {
public:
    Entity::AnimationType animationTypeType = Entity::AnimationType::Standard;

    void Inject(Engine::Resolver& resolve) override;
    void SetAnimationConfig(const Entity::AnimationConfig* config) { animationConfig = config; }
    const Entity::AnimationConfig::AnimationSettings& Settings() const { return settings; }

    // Overridden by every element; the base only logs "Override this method".
    virtual void AnimateIn(int index);
    virtual void AnimateOut(int index);

protected:
    void Awake() override;
    // Delay, duration, ease and link applied to an element's tween.
    void Prepare(Engine::Tween& tween, int index, bool in) const;

    const Entity::AnimationConfig* animationConfig = nullptr;
    Entity::AnimationConfig::AnimationSettings settings;
    bool settingsRead = false;
};

}  // namespace Korvane::Delivery::Views
