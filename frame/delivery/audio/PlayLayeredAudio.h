#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"
#include "frame/interactor/IPlayLayeredAudio.h"

namespace Korvane::Delivery {

// Layered music: layer 0 is the base loop; the other layers join in sample sync with it (their loops share
// one length) and fade in or out over two seconds.
class PlayLayeredAudio final : public Engine::Component, public Interactor::IPlayLayeredAudio {
public:
    static constexpr int64_t LoopSamples = 220500;
    static constexpr double FadeSeconds = 2.0;

    std::vector<Engine::AudioClipPtr> layers;

    void StartMusic() override;
    void StopMusic() override;
    void EnableLayer(int index) override;
    void DisableLayer(int index) override;
    // Layers up to `index` playing, the ones above it not.
    void EnableLayers(int index);

    const std::vector<std::unique_ptr<Engine::AudioSource>>& Sources() const { return sources; }

protected:
    void Start() override { PrepareLayers(); }
    void OnDestroy() override;

private:
    void PrepareLayers();
    bool Has(int index) const { return index >= 0 && size_t(index) < sources.size(); }
    void StartSynced(size_t index, int64_t basePosition);
    void FadeTo(size_t index, float volume, bool stopAtEnd);

    std::vector<std::unique_ptr<Engine::AudioSource>> sources;
    std::vector<Engine::TweenPtr> fades;
};

}  // namespace Korvane::Delivery
