/*
 * Inverts the stored sound settings on a tap, saves them and starts or stops the music to match.
 * Setup must run before ToggleSound or Refresh, which both use the configuration gateway it
 * stores. Refresh only shows the stored state and leaves the music alone.
 */
#include "home/delivery/settings/SoundToggle.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/entity/UserAudioConfiguration.h"
#include "frame/gateway/IAudioConfigurationGateway.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery::Settings {

void SoundToggle::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAudioConfigurationGateway>(), resolve.Get<Interactor::IPlayAudio>());
}

void SoundToggle::Setup(Gateway::IAudioConfigurationGateway& audio, Interactor::IPlayAudio& play) {
    subscriptions.Dispose();
    audioConfiguration = &audio;
    playAudio = &play;
    if (button) subscriptions.Add(button->OnClick().Subscribe([this] { ToggleSound(); }));
}

void SoundToggle::ToggleSound() {
    // This has to be a reference: SaveConfiguration takes no argument, so the changes must be made
    // in the gateway's own object before it is called.
    Entity::UserAudioConfiguration& configuration = audioConfiguration->GetConfiguration();
    configuration.IsSoundFxActive = !configuration.IsSoundFxActive;
    configuration.IsMusicActive = !configuration.IsMusicActive;
    audioConfiguration->SaveConfiguration();
    if (toggle) toggle->SetToggle(configuration.IsSoundFxActive);
    // The sound flag decides, as it does for the switch. With both flags on, a tap turns both off
    // and stops the music.
    if (configuration.IsSoundFxActive) {
        playAudio->PlayMusic(musicToPlay);
    } else {
        playAudio->StopCurrentMusic(false, FadeSpeed);
    }
}

void SoundToggle::Refresh() {
    if (toggle) toggle->SetToggle(audioConfiguration->GetConfiguration().IsSoundFxActive);
}

}  // namespace Korvane::Delivery::Settings
