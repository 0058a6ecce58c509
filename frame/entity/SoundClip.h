#pragma once
#include <memory>

namespace Engine {
class AudioClip;
}

namespace Korvane::Entity {

// A sound as the data assets describe it: a clip with its volume (0..1) and pitch (1 = normal). Records are
// shared: the audio player keeps the records it was given (the music it plays) and two of its operations write
// into them, so they travel as SoundClipPtr and stay alive while the player still holds one.
struct SoundClip {
    std::shared_ptr<Engine::AudioClip> clip;  // may be empty
    float volume = 1.0f;
    float pitch = 1.0f;
};

using SoundClipPtr = std::shared_ptr<SoundClip>;

inline SoundClipPtr MakeSoundClip(std::shared_ptr<Engine::AudioClip> clip, float volume = 1.0f, float pitch = 1.0f) {
    return std::make_shared<SoundClip>(SoundClip{std::move(clip), volume, pitch});
}

}  // namespace Korvane::Entity
