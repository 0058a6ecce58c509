/*
 * Computes waveforms sample by sample and adds them into one mono buffer. Tone and Pluck share the
 * same scheme: they turn seconds into frames, shape each frame with an envelope and advance a
 * phase counted in cycles. Noise draws on a generator state shared by all notes of a synth, so the
 * order of noise notes affects the samples. Normalize belongs after the last note, since later
 * notes would add to the scaled buffer.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// The frequency member is declared before the buffer and so is ready, already clamped, when the
// buffer's size is worked out.
SoundSynth::SoundSynth(int f, double seconds)
    : frequency(std::max(1, f)), samples(static_cast<size_t>(std::max(0.0, seconds) * frequency), 0.f) {}

// Twelve semitones double the pitch: 69 gives 440 Hz and 81 gives 880 Hz.
double SoundSynth::NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

float SoundSynth::Wave(Waveform wave, double phase) {
    const double p = phase - std::floor(phase);
    switch (wave) {
        case Waveform::Sine:
            return static_cast<float>(std::sin(2 * std::numbers::pi * p));
        case Waveform::Square:
            return p < 0.5 ? 1.f : -1.f;
        case Waveform::Triangle:
            return static_cast<float>(p < 0.5 ? 4 * p - 1 : 3 - 4 * p);
        case Waveform::Saw:
            return static_cast<float>(2 * p - 1);
        case Waveform::Noise:
            // The unsigned product wraps by design. The top 24 bits divided by 2^23 span 0 to just
            // under 2, which the subtraction shifts to -1..1.
            noise = noise * 1664525u + 1013904223u;
            return static_cast<float>(noise >> 8) / float(1 << 23) - 1.f;
    }
    return 0.f;
}

SoundSynth& SoundSynth::Tone(double start, double length, double hz, float gain, Waveform wave, double attack,
                             double release, double toHz) {
    const auto first = static_cast<int64_t>(start * frequency);
    const auto count = static_cast<int64_t>(length * frequency);
    double phase = 0;
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = first + i;
        if (at < 0) continue;
        // Whatever runs past the end of the buffer is cut off; the buffer never grows.
        if (at >= static_cast<int64_t>(samples.size())) break;
        const double t = double(i) / frequency;
        double envelope = 1;
        if (attack > 0 && t < attack) envelope = t / attack;
        // Taking the smaller value lets attack and release overlap in a short tone without a jump.
        if (release > 0 && length - t < release) envelope = std::min(envelope, (length - t) / release);
        const double f = toHz > 0 ? hz + (toHz - hz) * (t / length) : hz;
        samples[at] += static_cast<float>(gain * envelope) * Wave(wave, phase);
        // Adding up the phase step by step keeps the wave continuous while the pitch glides.
        phase += f / frequency;
    }
    return *this;
}

SoundSynth& SoundSynth::Pluck(double start, double length, double hz, float gain, double decay, Waveform wave,
                              double toHz) {
    const auto first = static_cast<int64_t>(start * frequency);
    const auto count = static_cast<int64_t>(length * frequency);
    double phase = 0;
    const double fadeTail = std::min(0.01, length / 4);
    for (int64_t i = 0; i < count; ++i) {
        const int64_t at = first + i;
        if (at < 0) continue;
        if (at >= static_cast<int64_t>(samples.size())) break;
        const double t = double(i) / frequency;
        // The 2 ms rise starts the note from silence. `decay` is a divisor and must be above 0.
        double envelope = std::exp(-t / decay) * std::min(1.0, t / 0.002);
        if (length - t < fadeTail) envelope *= (length - t) / fadeTail;  // no click at the cut
        const double f = toHz > 0 ? hz + (toHz - hz) * (t / length) : hz;
        samples[at] += static_cast<float>(gain * envelope) * Wave(wave, phase);
        phase += f / frequency;
    }
    return *this;
}

// Quiet buffers are raised as well as loud ones lowered: a loudest sample of 0.25 with a peak of
// 0.5 doubles everything. A silent buffer stays as it is, which avoids dividing by zero.
SoundSynth& SoundSynth::Normalize(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0) {
        const float scale = peak / loudest;
        for (float& s : samples) s *= scale;
    }
    return *this;
}

}  // namespace Engine
