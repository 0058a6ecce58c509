/*
 * Turns an animation type into readable text, as used in AnimationConfig's warning about a missing
 * setting.
 */
#include "frame/entity/AnimationType.h"

namespace Korvane::Entity {

std::string AnimationTypeName(AnimationType type) {
    switch (type) {
        case AnimationType::Standard: return "Standard";
        case AnimationType::Old: return "Old";
    }
    return std::to_string(static_cast<int>(type));
}

}  // namespace Korvane::Entity
