/*
 * Maps the two state enumerations to fixed texts through one overloaded function, so a caller
 * writes the same call for either state. The returned views point at string literals and stay
 * valid for the whole run. A value outside the enumeration still gets a text.
 */
#pragma once
#include <string_view>

#include "server/entity/GameStatus.h"
#include "server/entity/PlayerStatus.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The enumeration names of the contest and player states, for log lines.
class StatusNames {
public:
    static std::string_view Of(GameStatus status) {
        // There is no default case, so a compiler that checks switches can report an enumerator
        // added without a name here.
        switch (status) {
            case GameStatus::Na: return "Na";
            case GameStatus::NotStarted: return "NotStarted";
            case GameStatus::LobbyOpened: return "LobbyOpened";
            case GameStatus::Starting: return "Starting";
            case GameStatus::Started: return "Started";
            case GameStatus::Finished: return "Finished";
        }
        return "Unknown";
    }
    static std::string_view Of(PlayerStatus status) {
        switch (status) {
            case PlayerStatus::InMatch: return "InMatch";
            case PlayerStatus::WaitingOpponent: return "WaitingOpponent";
            case PlayerStatus::WaitingForRedeemingGoldenLife: return "WaitingForRedeemingGoldenLife";
            case PlayerStatus::GameOver: return "GameOver";
            case PlayerStatus::Winner: return "Winner";
            case PlayerStatus::ReconnectedWhileInMatch: return "ReconnectedWhileInMatch";
        }
        // Reached for a number cast into the enumeration without a matching name: 5 gives
        // "ReconnectedWhileInMatch", 6 gives "Unknown".
        return "Unknown";
    }
};

}  // namespace Korvane::Gateway::Communication::MicroServices
