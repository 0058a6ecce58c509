#pragma once
#include "engine/audio/AudioSource.h"
#include "engine/core/Subscription.h"
#include "frame/entity/SoundClip.h"

namespace Korvane::Delivery {

// A music fade-out in progress: the record being faded, the source it fades, and the per-frame step
// (disposing it stops the fade where it stands).
struct FadeOutAndSoundClip {
    Entity::SoundClipPtr soundClip;
    Engine::AudioSource* source = nullptr;
    Engine::Subscription fadeOut;
};

}  // namespace Korvane::Delivery
