/*
 * Normalises the samples once at construction, so that later reads can rely on whole frames and at
 * least one channel.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>

namespace Engine {

AudioClip::AudioClip(std::string n, int f, int c, std::vector<float> samples)
    : name(std::move(n)), frequency(std::max(1, f)), channels(std::max(1, c)), data(std::move(samples)) {
    // Integer division drops the partial frame: 7 samples in 2 channels give 3 frames, and 6
    // samples are kept.
    frames = static_cast<int64_t>(data.size()) / channels;
    data.resize(static_cast<size_t>(frames * channels));
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int frequency, int channels,
                                             std::vector<float> samples) {
    return std::make_shared<AudioClip>(std::move(name), frequency, channels, std::move(samples));
}

float AudioClip::Sample(int64_t frame, int channel) const {
    if (frame < 0 || frame >= frames || channel < 0 || channel >= channels) return 0.f;
    // Interleaved layout: frame 2, channel 1 of a stereo clip is element 5.
    return data[static_cast<size_t>(frame * channels + channel)];
}

}  // namespace Engine
