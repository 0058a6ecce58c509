#pragma once
#include "engine/scene/Component.h"
#include "frame/entity/AnimationConfig.h"

namespace Korvane::Delivery::Views {

// Applies an animation setting (duration and ease curve) to the authored tween on the same object.
class CurveSetter final : public Engine::Component {
public:
    Entity::AnimationType animationType = Entity::AnimationType::Standard;

    // With no authored tween on the object: logs an error naming the object and does nothing.
    void SetAnimation(const Entity::AnimationConfig& config);
};

}  // namespace Korvane::Delivery::Views
