#pragma once
#include <string>

namespace Korvane::Entity {

// Which of the animation settings an animated part uses.
enum class AnimationType { Standard = 0, Old = 1 };

// "Standard", "Old"; a value from outside the enumeration gives its number.
std::string AnimationTypeName(AnimationType type);

}  // namespace Korvane::Entity
