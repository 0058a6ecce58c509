#pragma once
#include <memory>

#include "frame/entity/SoundClip.h"

namespace Korvane::Interactor {

// The app-wide audio player: sound effects under the sound switch, looping music under the music switch
// (music plays silently while the switch is off, so switching it on again makes it heard where it stands).
class IPlayAudio {
public:
    virtual ~IPlayAudio() = default;
    virtual void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch, bool loop) = 0;
    virtual void Play(const Entity::SoundClipPtr& soundClip, bool loop) = 0;
    // Starts a piece of looping music, or only sets its volume again when it already plays.
    virtual void PlayMusic(const Entity::SoundClipPtr& clip) = 0;
    // At once, or by lowering the volume by fadeSpeed per second of game time.
    virtual void StopMusic(const Entity::SoundClipPtr& clip, bool fade, float fadeSpeed) = 0;
    // Every current piece of music, the last started first.
    virtual void StopCurrentMusic(bool fade, float fadeSpeed) = 0;
    // Stops the clip's source at once (the music stays current).
    virtual void Stop(const Entity::SoundClipPtr& clip) = 0;
    virtual void MuteMusic() = 0;
    virtual void UnmuteMusic() = 0;
    virtual void ChangePitch(const Entity::SoundClipPtr& clip, float pitch) = 0;
    virtual void ChangePitchMusic(float pitch) = 0;
    virtual bool IsPlaying(const Entity::SoundClipPtr& clip) const = 0;
};

}  // namespace Korvane::Interactor
