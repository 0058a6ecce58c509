#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "frame/entity/MoveType.h"

namespace Korvane::Entity::Gameplay {

// The wire texts of a move: "N/A", "Rock", "Paper", "Scissors".
class MoveTypeConvert {
public:
    // "N/A" for Na and for any value outside the enumeration.
    static std::string ToString(MoveType move);
    // Exact comparison (letter case counts); empty or any other text is Na.
    static MoveType FromString(std::string_view raw);
    // Element by element, keeping the length and order.
    static std::vector<MoveType> FromString(const std::vector<std::string>& raw);
};

}  // namespace Korvane::Entity::Gameplay
