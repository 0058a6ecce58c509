#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace Engine {

// A sound in memory: interleaved float samples in -1..1, a sample rate and a channel count. Immutable; shared
// between the sources that play it.
class AudioClip {
public:
    // Frequencies below 1 count as 1 and channel counts below 1 as 1; a trailing partial frame is dropped.
    AudioClip(std::string name, int frequency, int channels, std::vector<float> samples);

    static std::shared_ptr<AudioClip> Create(std::string name, int frequency, int channels,
                                             std::vector<float> samples);

    const std::string& Name() const { return name; }
    int Frequency() const { return frequency; }
    int Channels() const { return channels; }
    // Length in sample frames (one frame holds a sample of every channel).
    int64_t Samples() const { return frames; }
    double Length() const { return double(frames) / frequency; }
    std::span<const float> Data() const { return data; }
    // The sample of a channel at a frame; 0 outside the clip.
    float Sample(int64_t frame, int channel) const;

private:
    std::string name;
    int frequency;
    int channels;
    int64_t frames;
    std::vector<float> data;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace Engine
