/*
 * Maps moves to their wire texts and back. Both directions end in a fallback instead of an error,
 * and "N/A" itself reads back as Na through that fallback, not through a comparison of its own.
 */
#include "frame/entity/MoveTypeConvert.h"

namespace Korvane::Entity::Gameplay {

std::string MoveTypeConvert::ToString(MoveType move) {
    switch (move) {
        case MoveType::Rock: return "Rock";
        case MoveType::Paper: return "Paper";
        case MoveType::Scissors: return "Scissors";
        case MoveType::Na: break;
    }
    return "N/A";
}

MoveType MoveTypeConvert::FromString(std::string_view raw) {
    if (raw == "Rock") return MoveType::Rock;
    if (raw == "Paper") return MoveType::Paper;
    if (raw == "Scissors") return MoveType::Scissors;
    return MoveType::Na;
}

std::vector<MoveType> MoveTypeConvert::FromString(const std::vector<std::string>& raw) {
    std::vector<MoveType> out;
    out.reserve(raw.size());
    // An unknown text becomes Na instead of being skipped, so index i of the result still belongs
    // to index i of the input.
    for (const auto& text : raw) out.push_back(FromString(std::string_view(text)));
    return out;
}

}  // namespace Korvane::Entity::Gameplay
