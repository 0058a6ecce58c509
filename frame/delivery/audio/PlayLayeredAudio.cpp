/*
 * Plays one looping source per clip, with source 0 as the clock the other layers take their
 * position from. PrepareLayers fills sources and fades side by side, so an index that passes Has
 * is valid in both. StartMusic and StopMusic kill running fades and set the volumes at once, while
 * enabling or disabling a layer goes through FadeTo, which holds one fade per layer.
 */
#include "frame/delivery/audio/PlayLayeredAudio.h"

#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"

namespace Korvane::Delivery {

void PlayLayeredAudio::PrepareLayers() {
    for (size_t i = 0; i < layers.size(); ++i) {
        Object().CreateChild("Layer " + std::to_string(i));
        auto source = std::make_unique<Engine::AudioSource>();
        source->SetClip(layers[i]);
        source->SetLoop(true);
        sources.push_back(std::move(source));
    }
    // One empty slot per source, so FadeTo can test its slot before a first fade has run.
    fades.assign(sources.size(), nullptr);
}

void PlayLayeredAudio::OnDestroy() {
    // The fades hold raw pointers to the sources, so they are killed before the sources go away.
    for (auto& f : fades) {
        if (f) f->Kill();
    }
    for (auto& s : sources) s->Stop();
}

void PlayLayeredAudio::FadeTo(size_t index, float volume, bool stopAtEnd) {
    // A newer fade of a layer replaces the running one, so a finished fade-out never stops a layer that
    // was enabled again meanwhile.
    if (fades[index]) fades[index]->Kill();
    auto* source = sources[index].get();
    auto tween = Engine::Tweens::To<float>([source] { return source->Volume(); },
                                           [source](const float& v) { source->SetVolume(v); }, volume, FadeSeconds);
    tween->SetLink(Life());
    if (stopAtEnd) tween->OnComplete([source] { source->Stop(); });
    fades[index] = tween;
}

void PlayLayeredAudio::StartMusic() {
    for (size_t i = 0; i < sources.size(); ++i) {
        if (fades[i]) fades[i]->Kill();
        // Layer 0 starts alone at full volume; the others wait stopped at volume 0.
        if (i == 0) {
            sources[i]->SetVolume(1);
            sources[i]->Play();
        } else {
            sources[i]->Stop();
            sources[i]->SetVolume(0);
        }
    }
}

void PlayLayeredAudio::StopMusic() {
    for (size_t i = 0; i < sources.size(); ++i) {
        if (fades[i]) fades[i]->Kill();
        sources[i]->Stop();
        sources[i]->SetVolume(i == 0 ? 1.0f : 0.0f);
    }
}

void PlayLayeredAudio::StartSynced(size_t index, int64_t basePosition) {
    auto& source = *sources[index];
    source.Play();
    // A base position of 230500 gives 10000 (230500 - 220500), so the start stays inside one loop.
    source.SetTimeSamples(basePosition % LoopSamples);
    source.SetVolume(0);
    FadeTo(index, 1.0f, false);
}

void PlayLayeredAudio::EnableLayer(int index) {
    if (!Has(index)) return;
    StartSynced(size_t(index), sources[0]->TimeSamples());
}

void PlayLayeredAudio::DisableLayer(int index) {
    if (!Has(index)) return;
    FadeTo(size_t(index), 0.0f, true);
}

void PlayLayeredAudio::EnableLayers(int index) {
    if (!Has(index)) return;
    // Read once, so the layers started in this pass get the same position.
    const int64_t base = sources[0]->TimeSamples();
    for (size_t i = 0; i < sources.size(); ++i) {
        const bool playing = sources[i]->IsPlaying();
        if (int(i) <= index) {
            if (!playing) StartSynced(i, base);
        } else if (playing) {
            FadeTo(i, 0.0f, true);
        }
    }
}

}  // namespace Korvane::Delivery
