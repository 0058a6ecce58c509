#pragma once
#include <string>

namespace Korvane::Entity {

// The inline icons a toast can carry; a value's name is the sprite's name in the text's sprite sheet.
enum class ToastIcon { extraheart = 0, wifi = 1, share = 2 };

// The sprite name of an icon ("extraheart", "wifi", "share"). A value from outside the enumeration gives its
// number as text, which names no sprite, so the label shows no icon rather than a wrong one.
std::string ToastIconName(ToastIcon icon);

}  // namespace Korvane::Entity
