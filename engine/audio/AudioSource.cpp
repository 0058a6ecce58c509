/*
 * Keeps a fractional position in clip frames, which Render moves forward by the clip's rate, the
 * output rate and the pitch. The control methods only change state; sound is produced when the
 * mixer calls Render, which adds to what other sources have already written. Reaching the end
 * either wraps the position or stops the source, depending on loop.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"

namespace Engine {

AudioSource::AudioSource(AudioMixer* m) : mixer(m ? m : AudioMixer::CurrentOrNull()) {
    if (mixer) mixer->Add(this);
}

AudioSource::~AudioSource() {
    // The pointer is null when there was no mixer or when the mixer was destroyed first.
    if (mixer) mixer->Remove(this);
}

void AudioSource::SetClip(AudioClipPtr value) {
    // Setting the same clip again does not interrupt it; another clip stops playback and needs a
    // new Play.
    if (value == clip) return;
    Stop();
    clip = std::move(value);
}

void AudioSource::SetVolume(float value) { volume = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f); }

void AudioSource::SetPitch(float value) { pitch = std::isnan(value) ? 1.f : std::clamp(value, 0.f, 3.f); }

void AudioSource::Play() {
    // Play restarts from the beginning even while playing or paused. Without a clip, or with an
    // empty one, the source stays stopped.
    position = 0;
    paused = false;
    playing = clip != nullptr && clip->Samples() > 0;
}

void AudioSource::Stop() {
    playing = false;
    paused = false;
    position = 0;
}

void AudioSource::Finish() { Stop(); }

void AudioSource::Pause() {
    if (playing) paused = true;
}

void AudioSource::UnPause() { paused = false; }

void AudioSource::SetTimeSamples(int64_t samples) {
    const int64_t length = clip ? clip->Samples() : 0;
    // Limited to the last frame, so the position is a valid index: 500 in a clip of 100 frames
    // becomes 99.
    position = length > 0 ? double(std::clamp<int64_t>(samples, 0, length - 1)) : 0.0;
}

double AudioSource::Time() const { return clip ? position / clip->Frequency() : 0.0; }

void AudioSource::SetTime(double seconds) {
    if (!clip || !std::isfinite(seconds)) return;
    SetTimeSamples(static_cast<int64_t>(std::floor(seconds * clip->Frequency())));
}

void AudioSource::Render(int64_t frames, int outputRate, float* out, int channels) {
    if (!playing || paused || !clip || frames <= 0) return;
    const double length = double(clip->Samples());
    if (length <= 0) {
        Finish();
        return;
    }
    // Clip frames per output frame: a 22050 Hz clip at 44100 Hz output and pitch 1 moves by 0.5.
    const double step = double(clip->Frequency()) / outputRate * pitch;
    if (!out) {
        position += step * double(frames);
        if (position >= length) {
            if (loop) {
                // The remainder keeps the overshoot, even over several rounds: position 250 in a
                // clip of 100 frames becomes 50.
                position = std::fmod(position, length);
            } else {
                Finish();
            }
        }
        return;
    }
    const int clipChannels = clip->Channels();
    const int64_t last = clip->Samples() - 1;
    for (int64_t f = 0; f < frames; ++f) {
        const auto i0 = static_cast<int64_t>(position);
        const float t = static_cast<float>(position - double(i0));
        // The right neighbour of the last frame is frame 0 when looping, which blends the seam,
        // and otherwise the last frame itself.
        const int64_t i1 = i0 < last ? i0 + 1 : (loop ? 0 : i0);
        for (int c = 0; c < channels; ++c) {
            // A mono clip feeds every output channel; output channels beyond the clip's own repeat
            // its last one.
            const int from = clipChannels == 1 ? 0 : std::min(c, clipChannels - 1);
            const float a = clip->Sample(i0, from);
            const float b = clip->Sample(i1, from);
            // Linear interpolation: at position 3.25 the result is frame 3 plus a quarter of the
            // step to frame 4.
            out[f * channels + c] += (a + (b - a) * t) * volume;
        }
        position += step;
        if (position >= length) {
            if (!loop) {
                Finish();
                // The rest of the buffer stays untouched, so other sources' sound remains there.
                return;
            }
            position = std::fmod(position, length);
        }
    }
}

}  // namespace Engine
