#pragma once
#include <vector>

#include "engine/audio/IAudioBackend.h"

namespace Engine {

// Sound into nowhere, for tests and headless runs (the sources' positions still advance). With recording on
// it keeps what it is given, so a test can check what would have been heard.
class NullAudioBackend final : public IAudioBackend {
public:
    explicit NullAudioBackend(bool record = false) : record(record) {}

    bool Open(int, int) override { return true; }
    bool WantsSamples() const override { return record; }
    void Submit(std::span<const float> interleaved) override {
        recorded.insert(recorded.end(), interleaved.begin(), interleaved.end());
    }

    const std::vector<float>& Recorded() const { return recorded; }
    void ClearRecorded() { recorded.clear(); }

private:
    bool record;
    std::vector<float> recorded;
};

}  // namespace Engine
