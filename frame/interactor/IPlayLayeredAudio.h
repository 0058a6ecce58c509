#pragma once

namespace Korvane::Interactor {

// Layered music: a base loop and layers that fade in and out in sample sync with it (called from scene data).
class IPlayLayeredAudio {
public:
    virtual ~IPlayLayeredAudio() = default;
    virtual void StartMusic() = 0;
    virtual void StopMusic() = 0;
    virtual void EnableLayer(int index) = 0;
    virtual void DisableLayer(int index) = 0;
};

}  // namespace Korvane::Interactor
