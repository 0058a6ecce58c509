#pragma once
#include <cstdint>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// Sound through SDL's audio queue: the mixer's frames are queued from the main thread and SDL plays them on
// its own device thread, so no callback of ours runs off the main thread. A short lead of silence keeps the
// device fed between frames; when the queue runs too far ahead (a stalled device), frames are dropped rather
// than letting the delay grow. Without a device (none present, or the dummy driver refused) Open fails and
// the mixer carries on silently.
class SdlAudioBackend final : public IAudioBackend {
public:
    SdlAudioBackend() = default;
    ~SdlAudioBackend() override;
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    bool Open(int frequency, int channels) override;
    bool WantsSamples() const override { return device != 0; }
    void Submit(std::span<const float> interleaved) override;

private:
    uint32_t device = 0;
    bool subsystemStarted = false;
    int channels = 2;
    int frequency = 44100;
};

}  // namespace Engine
