#pragma once
#include "frame/entity/UserAudioConfiguration.h"

namespace Korvane::Gateway {

// The sound switches in the stored preferences ("IsSoundFxActive", "IsMusicActive": on exactly when the stored
// integer is 1, on when absent).
class IAudioConfigurationGateway {
public:
    virtual ~IAudioConfigurationGateway() = default;
    // The held record; the first call loads it.
    virtual Entity::UserAudioConfiguration& GetConfiguration() = 0;
    // Builds a new record from the stored preferences and holds it.
    virtual void LoadConfiguration() = 0;
    // Writes both switches of the held record back as 1 or 0.
    virtual void SaveConfiguration() = 0;
};

}  // namespace Korvane::Gateway
