#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Building blocks for the app's own sounds, made in code: tones with an attack/decay envelope laid into a
// mono buffer at a sample rate. Noise comes from a fixed-seed generator, so every run makes the same sound.
class SoundSynth {
public:
    explicit SoundSynth(int frequency, double seconds);

    // Adds a tone from `start` seconds for `length` seconds; the pitch glides from `hz` to `toHz` (0: none).
    SoundSynth& Tone(double start, double length, double hz, float gain, Waveform wave = Waveform::Sine,
                     double attack = 0.005, double release = 0.05, double toHz = 0);
    // A tone whose loudness decays exponentially with the time constant `decay` (bells, plucks, drums).
    SoundSynth& Pluck(double start, double length, double hz, float gain, double decay,
                      Waveform wave = Waveform::Sine, double toHz = 0);
    // Lowers the whole buffer so its loudest sample is `peak`.
    SoundSynth& Normalize(float peak = 0.8f);

    const std::vector<float>& Samples() const { return samples; }
    std::vector<float> Take() { return std::move(samples); }
    int Frequency() const { return frequency; }

    static double NoteHz(int midiNote);

private:
    float Wave(Waveform wave, double phase);

    int frequency;
    std::vector<float> samples;
    uint32_t noise = 0x9E3779B9u;
};

}  // namespace Engine
