#pragma once
#include <span>

namespace Engine {

// Where mixed sound goes: a sound device, or nowhere. The mixer calls it from the main loop with interleaved
// float frames at the rate and channel count it was opened with.
class IAudioBackend {
public:
    virtual ~IAudioBackend() = default;
    // False when no sound can be made (no device); the mixer then goes on silently.
    virtual bool Open(int frequency, int channels) = 0;
    // Whether Submit wants real samples; when false the mixer only advances its sources' positions.
    virtual bool WantsSamples() const = 0;
    virtual void Submit(std::span<const float> interleaved) = 0;
};

}  // namespace Engine
