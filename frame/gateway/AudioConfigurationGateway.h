#pragma once
#include <memory>
#include <vector>

#include "engine/core/Resolver.h"
#include "engine/prefs/IPreferences.h"
#include "frame/gateway/IAudioConfigurationGateway.h"

namespace Korvane::Gateway {

// The sound switches in the stored preferences. Bound lazily: created on first resolution, the record loaded
// on the first GetConfiguration and held for the rest of the run.
class AudioConfigurationGateway final : public IAudioConfigurationGateway {
public:
    static constexpr const char* SoundFxKey = "IsSoundFxActive";
    static constexpr const char* MusicKey = "IsMusicActive";

    AudioConfigurationGateway() = default;
    explicit AudioConfigurationGateway(Engine::IPreferences& preferences) : preferences(&preferences) {}
    void Inject(Engine::Resolver& resolve);

    Entity::UserAudioConfiguration& GetConfiguration() override;
    void LoadConfiguration() override;
    void SaveConfiguration() override;

private:
    bool ReadSwitch(const char* key) const;

    Engine::IPreferences* preferences = nullptr;
    // Held by pointer so that LoadConfiguration hands out a fresh record while earlier holders keep theirs.
    std::shared_ptr<Entity::UserAudioConfiguration> configuration;
    std::vector<std::shared_ptr<Entity::UserAudioConfiguration>> previous;
};

}  // namespace Korvane::Gateway
