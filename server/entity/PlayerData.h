#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/json/Guid.h"
#include "frame/entity/MoveType.h"
#include "server/entity/PlayerRawData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// One player of a battle, with the moves and the hand colour turned into their values.
struct PlayerData {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> displayName;
    std::optional<std::string> profilePhotoUrl;
    int32_t regularGameLife = 0;
    int32_t goldenGameLife = 0;
    int32_t matches = 0;
    int32_t victories = 0;
    bool isGoldenLifeRedeemed = false;
    bool needAskForRedeemGoldenLife = false;
    std::vector<Entity::Gameplay::MoveType> recentMoves;
    Entity::Gameplay::MoveType matchMove = Entity::Gameplay::MoveType::Na;
    Engine::Guid id;
    int32_t handColor = 0;  // the index of the hand colour, see HandColor

    bool operator==(const PlayerData&) const = default;

    // None, with the reason in `error`, when the id is missing or not a GUID or the recent moves are missing.
    static std::optional<PlayerData> From(const PlayerRawData& raw, std::string* error = nullptr);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
