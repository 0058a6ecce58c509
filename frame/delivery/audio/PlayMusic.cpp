/*
 * Hands the component's music to the audio player, on start or on the view's appear message;
 * without a player nothing happens.
 */
#include "frame/delivery/audio/PlayMusic.h"

#include "engine/core/Resolver.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery {

void PlayMusic::Inject(Engine::Resolver& resolve) { playAudio = resolve.TryGet<Interactor::IPlayAudio>(); }

void PlayMusic::OnMessage(std::string_view message, const std::any&) {
    if (message == "OnParentedViewWillAppear" && playMode == PlayMode::OnViewWillAppear) Play();
}

void PlayMusic::Play() {
    if (playAudio == nullptr) return;
    // The stop comes first, so it does not hit the music started next.
    playAudio->StopCurrentMusic(true, ChangeFadeSpeed);
    playAudio->PlayMusic(music);
}

}  // namespace Korvane::Delivery
