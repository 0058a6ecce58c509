#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "frame/delivery/audio/FadeOutAndSoundClip.h"
#include "frame/gateway/IAudioConfigurationGateway.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery {

// The app-wide audio player on the persistent root: a fixed pool of sources that play sound effects (under
// the sound switch) and looping music (under the music switch: silent but running while it is off), with a
// speed-based fade-out of music in game time. The pool never grows; when every source plays, a new sound is
// dropped and nothing playing is cut.
class PlayAudio final : public Engine::Component, public Interactor::IPlayAudio {
public:
    PlayAudio() = default;
    ~PlayAudio() override;

    void Inject(Engine::Resolver& resolve) override;
    void SetAudioConfiguration(Gateway::IAudioConfigurationGateway& gateway) { audioConfiguration = &gateway; }
    // The pool: `count` new sources of the current mixer, owned by the player.
    void CreateAudioSources(int count);
    const std::vector<Engine::AudioSource*>& AudioSources() const { return audioSources; }

    // IPlayAudio
    void PlayClip(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch, bool loop) override;
    void Play(const Entity::SoundClipPtr& soundClip, bool loop) override;
    void PlayMusic(const Entity::SoundClipPtr& clip) override;
    void StopMusic(const Entity::SoundClipPtr& clip, bool fade, float fadeSpeed) override;
    void StopCurrentMusic(bool fade, float fadeSpeed) override;
    void Stop(const Entity::SoundClipPtr& clip) override;
    void MuteMusic() override;
    void UnmuteMusic() override;
    void ChangePitch(const Entity::SoundClipPtr& clip, float pitch) override;
    void ChangePitchMusic(float pitch) override;
    bool IsPlaying(const Entity::SoundClipPtr& clip) const override;

    // Writes the pitch into the record, then plays it once.
    void PlayWithPitch(const Entity::SoundClipPtr& clip, float pitch);
    // Writes the volume into the record, then plays it.
    void PlayWithVolume(const Entity::SoundClipPtr& clip, float volume, bool loop);
    // PlayMusic, then the music's source jumps to `atPosition` seconds of its clip (when it got a source).
    void PlayMusic(const Entity::SoundClipPtr& clip, float atPosition);
    void ChangeVolume(const Entity::SoundClipPtr& clip, float volume);
    bool IsMusicActive() const;
    bool IsSoundFxActive() const;
    // Ends every running fade-out where it stands.
    void Dispose();

    const std::vector<Entity::SoundClipPtr>& MusicClips() const { return musicClips; }
    size_t FadeOutsRunning() const { return soundclipsInFadeOut.size(); }
    const std::vector<FadeOutAndSoundClip>& SoundclipsInFadeOut() const { return soundclipsInFadeOut; }

protected:
    void OnDestroy() override { Dispose(); }

private:
    Engine::AudioSource* FreeSource() const;
    Engine::AudioSource* SourceOf(const Entity::SoundClipPtr& clip) const;
    FadeOutAndSoundClip* FadeOutOf(const Entity::SoundClipPtr& clip);
    void CancelFadeOutsOn(const Engine::AudioSource* source);
    void StartFadeOut(const Entity::SoundClipPtr& clip, Engine::AudioSource* source, float fadeSpeed);
    void FadeStep(const Entity::SoundClipPtr& clip, Engine::AudioSource* source, float fadeSpeed);
    void RemoveMusic(const Entity::SoundClipPtr& clip);
    void StopSource(Engine::AudioSource* source);
    Engine::AudioSource* SourceForChange(const Entity::SoundClipPtr& clip, Entity::SoundClipPtr& cachedClip,
                                         Engine::AudioSource*& cachedSource);

    std::vector<std::unique_ptr<Engine::AudioSource>> ownedSources;
    std::vector<Engine::AudioSource*> audioSources;
    Gateway::IAudioConfigurationGateway* audioConfiguration = nullptr;
    std::vector<Entity::SoundClipPtr> musicClips;
    Entity::SoundClipPtr lastClipGetCacheForChangePitch;
    Engine::AudioSource* lastAudioSourceGetCacheForChangePitch = nullptr;
    Entity::SoundClipPtr lastClipGetCacheForChangeVolume;
    Engine::AudioSource* lastAudioSourceGetCacheForChangeVolume = nullptr;
    std::vector<FadeOutAndSoundClip> soundclipsInFadeOut;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Delivery
