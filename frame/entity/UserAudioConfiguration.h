#pragma once

namespace Korvane::Entity {

// The player's two sound switches. Callers change them by writing into the record the settings gateway hands
// out and then asking the gateway to save.
struct UserAudioConfiguration {
    bool IsSoundFxActive = true;
    bool IsMusicActive = true;
};

}  // namespace Korvane::Entity
