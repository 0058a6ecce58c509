#include "frame/delivery/audio/PlayAudio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Delivery {
namespace {
constexpr Engine::TaggedLog ClassLog{"PlayAudio"};

void Warn(const char* text) { ClassLog.Warning(text); }
void Info(const char* text) { ClassLog.Info(text); }
}  // namespace

PlayAudio::~PlayAudio() { Dispose(); }

void PlayAudio::Inject(Engine::Resolver& resolve) {
    audioConfiguration = &resolve.Get<Gateway::IAudioConfigurationGateway>();
}

void PlayAudio::CreateAudioSources(int count) {
    for (int i = 0; i < count; ++i) {
        ownedSources.push_back(std::make_unique<Engine::AudioSource>());
        audioSources.push_back(ownedSources.back().get());
    }
}

bool PlayAudio::IsMusicActive() const {
    return audioConfiguration == nullptr || audioConfiguration->GetConfiguration().IsMusicActive;
}

bool PlayAudio::IsSoundFxActive() const {
    return audioConfiguration == nullptr || audioConfiguration->GetConfiguration().IsSoundFxActive;
}

Engine::AudioSource* PlayAudio::FreeSource() const {
    for (auto* source : audioSources) {
        if (!source->IsPlaying()) return source;
    }
    return nullptr;
}

Engine::AudioSource* PlayAudio::SourceOf(const Entity::SoundClipPtr& clip) const {
    // A source keeps its last clip after it stops, so a stopped source can still be the clip's source.
    if (!clip || !clip->clip) return nullptr;
    for (auto* source : audioSources) {
        if (source->Clip() == clip->clip) return source;
    }
    return nullptr;
}

FadeOutAndSoundClip* PlayAudio::FadeOutOf(const Entity::SoundClipPtr& clip) {
    // Matched by the clip's name, so two records of the same sound share one fade-out.
    if (!clip || !clip->clip) return nullptr;
    for (auto& entry : soundclipsInFadeOut) {
        if (entry.soundClip && entry.soundClip->clip && entry.soundClip->clip->Name() == clip->clip->Name()) {
            return &entry;
        }
    }
    return nullptr;
}

void PlayAudio::PlayClip(const std::shared_ptr<Engine::AudioClip>& clip, float volume, float pitch, bool loop) {
    if (!IsSoundFxActive()) return;
    if (!clip) {
        Warn("Trying to play null audio clip");
        return;
    }
    auto* source = FreeSource();
    if (source == nullptr) {
        Warn("There is no available audioSource, try to increase audioSources buffer count");
        return;
    }
    // A source picked up again must not keep a finished fade's or a cache's claim on it.
    CancelFadeOutsOn(source);
    source->Stop();
    source->SetClip(clip);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->SetLoop(loop);
    source->Play();
}

void PlayAudio::Play(const Entity::SoundClipPtr& soundClip, bool loop) {
    if (!IsSoundFxActive()) return;
    if (!soundClip) {
        Warn("Trying to play null audio clip");
        return;
    }
    PlayClip(soundClip->clip, soundClip->volume, soundClip->pitch, loop);
}

void PlayAudio::PlayWithPitch(const Entity::SoundClipPtr& clip, float pitch) {
    if (clip) clip->pitch = pitch;
    Play(clip, false);
}

void PlayAudio::PlayWithVolume(const Entity::SoundClipPtr& clip, float volume, bool loop) {
    if (clip) clip->volume = volume;
    Play(clip, loop);
}

void PlayAudio::PlayMusic(const Entity::SoundClipPtr& clip) {
    if (!clip || !clip->clip) {
        Warn("Trying to play null audio clip");
        return;
    }
    if (auto* fading = FadeOutOf(clip)) {
        Info("Music attempting to play is in fade out. The fadeout will be cancelled");
        fading->fadeOut.Dispose();
        auto* fadedSource = fading->source;
        soundclipsInFadeOut.erase(soundclipsInFadeOut.begin() + (fading - soundclipsInFadeOut.data()));
        if (auto* source = SourceOf(clip)) source->SetVolume(clip->volume);
        else if (fadedSource != nullptr) fadedSource->SetVolume(clip->volume);
        Info("music fadeOut Cancelled");
    }
    if (auto* source = SourceOf(clip); source != nullptr && source->IsPlaying()) {
        source->SetVolume(IsMusicActive() ? clip->volume : 0.0f);
        return;
    }
    auto* source = FreeSource();
    if (source == nullptr) {
        Warn("There is no available audioSource, try to increase audioSources buffer count");
        return;
    }
    CancelFadeOutsOn(source);
    source->SetClip(clip->clip);
    source->SetVolume(clip->volume);
    source->SetPitch(clip->pitch);
    source->SetLoop(true);
    // Silent but running while music is off, so switching it on later makes it heard where it stands.
    if (!IsMusicActive()) source->SetVolume(0.0f);
    // Recorded once per record, not once per start: a music stopped with Stop keeps its record, and one whose
    // source an effect took over is never found by StopMusic again, so appending at every start would let the
    // list grow with each stop-and-start of a screen's music for as long as the app runs.
    if (std::find(musicClips.begin(), musicClips.end(), clip) == musicClips.end()) musicClips.push_back(clip);
    source->Play();
}

void PlayAudio::PlayMusic(const Entity::SoundClipPtr& clip, float atPosition) {
    PlayMusic(clip);
    if (auto* source = SourceOf(clip); source != nullptr && source->IsPlaying()) source->SetTime(atPosition);
}

void PlayAudio::RemoveMusic(const Entity::SoundClipPtr& clip) {
    // A record is listed at most once (see PlayMusic).
    std::erase(musicClips, clip);
}

void PlayAudio::CancelFadeOutsOn(const Engine::AudioSource* source) {
    std::erase_if(soundclipsInFadeOut, [&](FadeOutAndSoundClip& entry) {
        if (entry.source != source) return false;
        entry.fadeOut.Dispose();
        return true;
    });
}

void PlayAudio::StopMusic(const Entity::SoundClipPtr& clip, bool fade, float fadeSpeed) {
    auto* source = SourceOf(clip);
    if (source == nullptr) return;
    if (!fade) {
        // A fade-out still running on this source would otherwise silence whatever plays on it next. A fade of
        // another source (a clip of the same name) is left to end by itself, so that music still fades out.
        CancelFadeOutsOn(source);
        source->Stop();
        RemoveMusic(clip);
        return;
    }
    if (FadeOutOf(clip) != nullptr) {
        Info("Music already in fadeout.");
        return;
    }
    StartFadeOut(clip, source, fadeSpeed);
}

void PlayAudio::StartFadeOut(const Entity::SoundClipPtr& clip, Engine::AudioSource* source, float fadeSpeed) {
    auto& scheduler = Engine::MainLoop::Current().GetScheduler();
    auto step = scheduler.EveryFrame(life.Guard([this, clip, source, fadeSpeed] { FadeStep(clip, source, fadeSpeed); }),
                                     &life);
    disposables.Add(step);
    soundclipsInFadeOut.push_back(FadeOutAndSoundClip{clip, source, step});
}

void PlayAudio::FadeStep(const Entity::SoundClipPtr& clip, Engine::AudioSource* source, float fadeSpeed) {
    auto end = [&] {
        std::erase_if(soundclipsInFadeOut, [&](FadeOutAndSoundClip& entry) {
            if (entry.soundClip != clip || entry.source != source) return false;
            entry.fadeOut.Dispose();
            return true;
        });
    };
    // The source was given to another sound since the fade began: leave that sound alone.
    if (source->Clip() != clip->clip) {
        end();
        return;
    }
    double delta = Engine::MainLoop::Current().GetTime().DeltaTime();
    float volume = source->Volume() - float(fadeSpeed * delta);
    source->SetVolume(volume);
    if (volume <= 0.0f) {
        StopSource(source);
        end();
        RemoveMusic(clip);
    }
}

void PlayAudio::StopCurrentMusic(bool fade, float fadeSpeed) {
    auto current = musicClips;  // stopping removes entries
    for (auto it = current.rbegin(); it != current.rend(); ++it) StopMusic(*it, fade, fadeSpeed);
}

void PlayAudio::Stop(const Entity::SoundClipPtr& clip) {
    auto* source = SourceOf(clip);
    if (source == nullptr) return;
    // An immediate stop also ends a fade-out on this source, which would otherwise silence its next sound.
    CancelFadeOutsOn(source);
    StopSource(source);
}

void PlayAudio::StopSource(Engine::AudioSource* source) {
    if (lastAudioSourceGetCacheForChangePitch == source) {
        lastAudioSourceGetCacheForChangePitch = nullptr;
        lastClipGetCacheForChangePitch = nullptr;
    }
    if (lastAudioSourceGetCacheForChangeVolume == source) {
        lastAudioSourceGetCacheForChangeVolume = nullptr;
        lastClipGetCacheForChangeVolume = nullptr;
    }
    source->Stop();
}

void PlayAudio::MuteMusic() {
    for (auto& clip : musicClips) {
        if (auto* source = SourceOf(clip)) source->SetVolume(0.0f);
    }
}

void PlayAudio::UnmuteMusic() {
    if (!IsMusicActive()) return;
    for (auto& clip : musicClips) {
        if (auto* source = SourceOf(clip)) source->SetVolume(clip->volume);
    }
}

Engine::AudioSource* PlayAudio::SourceForChange(const Entity::SoundClipPtr& clip, Entity::SoundClipPtr& cachedClip,
                                               Engine::AudioSource*& cachedSource) {
    // The cache is trusted only while its source still holds the record's clip.
    if (cachedSource != nullptr && cachedClip == clip && clip && cachedSource->Clip() == clip->clip) return cachedSource;
    auto* source = SourceOf(clip);
    if (source == nullptr) return nullptr;
    cachedClip = clip;
    cachedSource = source;
    return source;
}

void PlayAudio::ChangePitch(const Entity::SoundClipPtr& clip, float pitch) {
    auto* source = SourceForChange(clip, lastClipGetCacheForChangePitch, lastAudioSourceGetCacheForChangePitch);
    if (source) source->SetPitch(pitch);
}

void PlayAudio::ChangeVolume(const Entity::SoundClipPtr& clip, float volume) {
    auto* source = SourceForChange(clip, lastClipGetCacheForChangeVolume, lastAudioSourceGetCacheForChangeVolume);
    if (source) source->SetVolume(volume);
}

void PlayAudio::ChangePitchMusic(float pitch) {
    for (auto& clip : musicClips) {
        if (auto* source = SourceOf(clip)) source->SetPitch(pitch);
    }
}

bool PlayAudio::IsPlaying(const Entity::SoundClipPtr& clip) const {
    auto* source = SourceOf(clip);
    return source != nullptr && source->IsPlaying();
}

void PlayAudio::Dispose() { disposables.Dispose(); }

}  // namespace Korvane::Delivery
