/*
 * Looks up the audio player when injected and hands it the clip from Start, staying silent if
 * there is none.
 */
#include "frame/delivery/audio/PlaySoundOnStart.h"

#include "engine/core/Resolver.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery {

void PlaySoundOnStart::Inject(Engine::Resolver& resolve) { playAudio = resolve.TryGet<Interactor::IPlayAudio>(); }

void PlaySoundOnStart::Start() {
    if (playAudio) playAudio->Play(clip, false);
}

}  // namespace Korvane::Delivery
