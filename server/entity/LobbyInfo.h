#pragma once
#include <cstdint>

#include "engine/json/Guid.h"

namespace Korvane::Entity {

// A contest's lobby: the empty id means the lobby is not set up.
class LobbyInfo {
public:
    LobbyInfo() = default;
    LobbyInfo(Engine::Guid id, int32_t durationInSeconds, int32_t maxPlayers)
        : id(id), durationInSeconds(durationInSeconds), maxPlayers(maxPlayers) {}

    const Engine::Guid& Id() const { return id; }
    // The lobby opens this many seconds before the contest's start.
    int32_t DurationInSeconds() const { return durationInSeconds; }
    int32_t MaxPlayers() const { return maxPlayers; }

    bool operator==(const LobbyInfo&) const = default;

private:
    Engine::Guid id;
    int32_t durationInSeconds = 0;
    int32_t maxPlayers = 0;
};

}  // namespace Korvane::Entity
