#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/IAudioBackend.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Subscription.h"

namespace Engine {

class AudioSource;
class MainLoop;

// Mixes every playing source on the main thread and hands the sound to its backend. Sources follow the
// loop's unscaled frame time (sound goes on while game time stands still), counted in whole output frames so
// that positions are exact and the same in every run. Without a working device the backend is silent and
// positions still advance. The mixer that exists last is Current(); new sources join it.
class AudioMixer {
public:
    static constexpr int DefaultFrequency = 44100;
    static constexpr int OutputChannels = 2;

    // With a loop, the mixer runs once a frame from it; without one, call Advance yourself.
    explicit AudioMixer(std::unique_ptr<IAudioBackend> backend, MainLoop* loop = nullptr,
                        int frequency = DefaultFrequency);
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer* CurrentOrNull();

    void Advance(double seconds);
    int Frequency() const { return frequency; }
    bool HasSound() const { return deviceOpen; }
    IAudioBackend& Backend() { return *backend; }
    size_t SourceCount() const { return sources.size(); }
    // The master volume over every source, 0..1.
    float Volume() const { return masterVolume; }
    void SetVolume(float value);

private:
    friend class AudioSource;
    void Add(AudioSource* source);
    void Remove(AudioSource* source);
    void Mix(int64_t frames);

    std::unique_ptr<IAudioBackend> backend;
    int frequency;
    bool deviceOpen = false;
    float masterVolume = 1.f;
    double elapsed = 0;
    int64_t mixedFrames = 0;
    std::vector<AudioSource*> sources;
    std::vector<float> buffer;
    Subscription pump;
    AudioMixer* previous = nullptr;
};

}  // namespace Engine
