// JSON of the rejoin cache.
#include <nlohmann/json.hpp>

#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "engine/json/Json.h"

namespace Korvane::Interactor::Game {

// Moves are stored as their enum numbers, so renumbering MoveType would change the meaning of text
// already saved. The array is created up front so that an empty list is still written as [].
std::string RecoverRejoinGameDataLocally::Write(const RejoinGateData& data) {
    nlohmann::ordered_json out;
    out["cachedMoves"] = nlohmann::ordered_json::array();
    for (auto move : data.cachedMoves) out["cachedMoves"].push_back(static_cast<int>(move));
    out["cachedUserCount"] = data.cachedUserCount;
    return out.dump();
}

std::optional<RecoverRejoinGameDataLocally::RejoinGateData> RecoverRejoinGameDataLocally::Read(std::string_view text) {
    auto parsed = Engine::Json::Parse(text);
    // Only the outer object is required: {} reads as no moves and a count of 0.
    if (!parsed || !parsed->is_object()) return std::nullopt;
    RejoinGateData data;
    if (const auto* moves = Engine::Json::Member(*parsed, "cachedMoves"); moves && moves->is_array()) {
        for (const auto& move : *moves) {
            if (!move.is_number_integer()) continue;
            const auto value = move.get<int64_t>();
            // A number outside 0 to 3 is skipped without failing the read, so [1,7,2] gives the
            // moves 1 and 2.
            if (value < 0 || value > 3) continue;
            data.cachedMoves.push_back(static_cast<Entity::Gameplay::MoveType>(value));
        }
    }
    if (const auto* count = Engine::Json::Member(*parsed, "cachedUserCount"); count && count->is_number_integer()) {
        const auto value = count->get<int64_t>();
        // Limited before narrowing to 32 bits: 3000000000 becomes 2147483647.
        data.cachedUserCount = value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
    }
    return data;
}

}  // namespace Korvane::Interactor::Game
