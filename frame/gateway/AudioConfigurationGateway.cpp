#include "frame/gateway/AudioConfigurationGateway.h"

namespace Korvane::Gateway {

void AudioConfigurationGateway::Inject(Engine::Resolver& resolve) { preferences = &resolve.Get<Engine::IPreferences>(); }

bool AudioConfigurationGateway::ReadSwitch(const char* key) const {
    // Anything but a stored 1 is off; a switch never stored is on.
    if (preferences == nullptr || !preferences->HasKey(key)) return true;
    return preferences->GetInt(key, 1) == 1;
}

Entity::UserAudioConfiguration& AudioConfigurationGateway::GetConfiguration() {
    if (!configuration) LoadConfiguration();
    return *configuration;
}

void AudioConfigurationGateway::LoadConfiguration() {
    if (configuration) previous.push_back(configuration);
    configuration = std::make_shared<Entity::UserAudioConfiguration>();
    configuration->IsSoundFxActive = ReadSwitch(SoundFxKey);
    configuration->IsMusicActive = ReadSwitch(MusicKey);
}

void AudioConfigurationGateway::SaveConfiguration() {
    // Nothing to write before anyone has read the switches.
    if (!configuration || preferences == nullptr) return;
    preferences->SetInt(SoundFxKey, configuration->IsSoundFxActive ? 1 : 0);
    preferences->SetInt(MusicKey, configuration->IsMusicActive ? 1 : 0);
}

}  // namespace Korvane::Gateway
