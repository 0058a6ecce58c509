/*
 * Builds the default app-wide sound set by wrapping generated audio in clips, so it needs no
 * recorded sound assets.
 */
#include "frame/entity/AudioConfig.h"

#include "engine/audio/GeneratedSounds.h"

namespace Korvane::Entity {

AudioConfig AudioConfig::Default() {
    using Engine::GeneratedSounds;
    AudioConfig config;
    config.clickSound = MakeSoundClip(GeneratedSounds::Click(), 0.8f);
    config.soundWhenJoinGame = MakeSoundClip(GeneratedSounds::Join());
    config.soundWhenGameAvailable = MakeSoundClip(GeneratedSounds::Alert(), 0.7f);
    return config;
}

}  // namespace Korvane::Entity
