#pragma once
#include <string>
#include <string_view>

namespace Korvane::Entity {

// Rich-text helpers for inline sprite icons in labels.
class TextIcons {
public:
    // `value` preceded by the sprite `iconName` at `iconSizePrc` percent of the text size:
    // <size=150%><sprite name="wifi"></size>text. A whole size is written without decimals.
    static std::string AddIconPrefix(std::string_view iconName, std::string_view value, float iconSizePrc);
};

}  // namespace Korvane::Entity
