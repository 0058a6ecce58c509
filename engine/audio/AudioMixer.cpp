/*
 * Turns elapsed time into whole output frames, lets the registered sources add their samples to
 * one buffer, and submits the scaled and limited result. Sources register and leave by themselves,
 * so the list holds pointers it does not own. Each mixer remembers the one that was current before
 * it and restores it when destroyed as the current one.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"

namespace Engine {

namespace {

constexpr Engine::TaggedLog ClassLog{"Audio"};

AudioMixer* current = nullptr;
}

AudioMixer::AudioMixer(std::unique_ptr<IAudioBackend> b, MainLoop* loop, int f)
    : backend(std::move(b)), frequency(std::max(8000, f)), previous(current) {
    deviceOpen = backend && backend->Open(frequency, OutputChannels);
    if (!deviceOpen) ClassLog.Info("No sound device; the app carries on silently");
    current = this;
    if (loop) {
        pump = loop->AddPump(PumpOrder::Render, "Audio",
                             [this, loop] { Advance(loop->GetTime().UnscaledDeltaTime()); });
    }
}

AudioMixer::~AudioMixer() {
    pump.Dispose();
    // Sources may outlive the mixer; clearing their pointer keeps their destructors from calling
    // Remove on it.
    for (AudioSource* source : sources) source->mixer = nullptr;
    if (current == this) current = previous;
}

AudioMixer* AudioMixer::CurrentOrNull() { return current; }

void AudioMixer::SetVolume(float value) { masterVolume = std::isnan(value) ? 0.f : std::clamp(value, 0.f, 1.f); }

void AudioMixer::Add(AudioSource* source) { sources.push_back(source); }

void AudioMixer::Remove(AudioSource* source) { std::erase(sources, source); }

void AudioMixer::Advance(double seconds) {
    // Written as a negation so that NaN is rejected along with zero and negative times.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    elapsed += seconds;
    // Counting from the total carries fractions over: at 44100 Hz, steps of 0.00003 s give 1, 1, 1
    // and then 2 frames. The small addend keeps a rounding error from losing a frame.
    const auto due = static_cast<int64_t>(std::floor(elapsed * frequency + 1e-6)) - mixedFrames;
    if (due <= 0) return;
    Mix(due);
    mixedFrames += due;
}

void AudioMixer::Mix(int64_t frames) {
    const bool wantSamples = deviceOpen && backend->WantsSamples();
    if (!wantSamples) {
        // Rendering without a buffer only moves the positions. The loop runs over a copy, so a
        // change to the list meanwhile cannot invalidate it.
        for (AudioSource* source : std::vector<AudioSource*>(sources)) source->Render(frames, frequency, nullptr, 0);
        return;
    }
    buffer.assign(static_cast<size_t>(frames * OutputChannels), 0.f);
    for (AudioSource* source : std::vector<AudioSource*>(sources)) {
        source->Render(frames, frequency, buffer.data(), OutputChannels);
    }
    // Limited after summing: two sources at 0.8 make 1.6, which is submitted as 1.
    for (float& s : buffer) s = std::clamp(s * masterVolume, -1.f, 1.f);
    backend->Submit(buffer);
}

}  // namespace Engine
