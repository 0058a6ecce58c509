/*
 * Holds a player record before any checking; the texts and the move list are optional, so an
 * absent one stays distinct from an empty one until PlayerData::From decides what to refuse.
 */
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Korvane::Gateway::Communication::MicroServices {

// One player of a battle record, as sent.
struct PlayerRawData {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> displayName;
    std::optional<std::string> profilePhoto;
    // The numbers and flags have no absent state: one that was not set reads as 0 or false.
    int32_t regularGameLife = 0;
    int32_t goldenGameLife = 0;
    int32_t numberOfMatchesPlayed = 0;
    int32_t victories = 0;
    bool isGoldenLifeRedeemed = false;
    bool needAskForRedeemGoldenLife = false;
    std::optional<std::vector<std::string>> recentMoves;
    std::optional<std::string> matchMove;
    std::optional<std::string> id;
    std::optional<std::string> handColor;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
