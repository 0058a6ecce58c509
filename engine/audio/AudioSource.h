#pragma once
#include <cstdint>

#include "engine/audio/AudioClip.h"

namespace Engine {

class AudioMixer;

// A player of one clip at a time: volume, pitch, loop, play, stop, pause and the playback position in
// samples of its clip. It is heard through the mixer it belongs to (by default the current one), which moves
// its position on with the frames of the main loop.
class AudioSource {
public:
    explicit AudioSource(AudioMixer* mixer = nullptr);
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    const AudioClipPtr& Clip() const { return clip; }
    // A new clip stops the source and puts its position back to the start.
    void SetClip(AudioClipPtr value);

    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to 0..1
    float Pitch() const { return pitch; }
    void SetPitch(float value);  // clamped to 0..3; 1 is normal speed, 0 holds the position
    bool Loop() const { return loop; }
    void SetLoop(bool value) { loop = value; }

    // From the start of the clip (again, when it already plays). Without a clip nothing plays.
    void Play();
    // Stops and goes back to the start.
    void Stop();
    // Holds the position; IsPlaying is false until UnPause.
    void Pause();
    void UnPause();
    bool IsPlaying() const { return playing && !paused; }
    bool IsPaused() const { return playing && paused; }

    // The position in sample frames of the clip; setting it is clamped to the clip.
    int64_t TimeSamples() const { return static_cast<int64_t>(position); }
    void SetTimeSamples(int64_t samples);
    // The position in seconds of the clip.
    double Time() const;
    void SetTime(double seconds);

    AudioMixer* Mixer() const { return mixer; }

private:
    friend class AudioMixer;
    // Moves the position by `frames` output frames at the mixer's rate and, with `out`, adds the sound of
    // those frames into it (interleaved, `channels` a frame).
    void Render(int64_t frames, int outputRate, float* out, int channels);
    void Finish();

    AudioMixer* mixer;
    AudioClipPtr clip;
    float volume = 1.f;
    float pitch = 1.f;
    bool loop = false;
    bool playing = false;
    bool paused = false;
    double position = 0;  // in frames of the clip
};

}  // namespace Engine
