#include "frame/entity/TextIcons.h"

#include <charconv>

namespace Korvane::Entity {

std::string TextIcons::AddIconPrefix(std::string_view iconName, std::string_view value, float iconSizePrc) {
    // The shortest text that reads back as the same float: 150 -> "150", 87.5 -> "87.5".
    char size[32];
    auto written = std::to_chars(size, size + sizeof size, iconSizePrc);
    std::string result = "<size=";
    result.append(size, written.ptr);
    result += "%><sprite name=\"";
    result += iconName;
    result += "\"></size>";
    result += value;
    return result;
}

}  // namespace Korvane::Entity
