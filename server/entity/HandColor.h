#pragma once
#include <array>
#include <cstdint>
#include <string_view>

namespace Korvane::Entity {

// The colour of the drawn hand as it travels on the wire, both ways: 0 "Yellow", 1 "White", 2 "Brown10Percent",
// 3 "Brown30Percent", 4 "Brown60Percent", 5 "Black".
class HandColor {
public:
    static constexpr std::array<std::string_view, 6> Names = {"Yellow",         "White",          "Brown10Percent",
                                                              "Brown30Percent", "Brown60Percent", "Black"};

    // "Yellow" for any number outside 0 to 5.
    static std::string_view NameOf(int32_t handType) {
        return handType >= 0 && handType < static_cast<int32_t>(Names.size()) ? Names[handType] : Names[0];
    }
    // 0 for any other text (exact comparison).
    static int32_t FromName(std::string_view name) {
        for (size_t i = 0; i < Names.size(); ++i) {
            if (Names[i] == name) return static_cast<int32_t>(i);
        }
        return 0;
    }
};

}  // namespace Korvane::Entity
