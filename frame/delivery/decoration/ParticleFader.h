#pragma once
#include <cstdint>

#include "engine/core/Subscription.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {
class ParticleSystem;
}

namespace Korvane::Delivery {

// Fades a particle effect in (starting it) or out (stopping and clearing it at the end) over `maxTime`
// seconds of game time; a new fade replaces a running one at once.
class ParticleFader final : public Engine::Component {
public:
    float maxTime = 0.5f;

    // Takes the particle system of the same object; the scene's container calls it on injection, and a
    // fader never injected does nothing.
    void Inject(Engine::Resolver& resolve) override;
    void Initialize();
    void FadeParticleSystem(bool show);
    void SetWhiteColorWithAlpha(uint8_t alpha);
    void SetColor(Engine::Color32 color);
    Engine::ParticleSystem* System() const { return system; }
    bool IsFading() const { return !fade.IsDisposed(); }

protected:
    void OnDestroy() override { fade.Dispose(); }

private:
    void Step(uint8_t from, uint8_t to, bool hiding);

    Engine::ParticleSystem* system = nullptr;
    Engine::Subscription fade;
    double elapsed = 0;
};

}  // namespace Korvane::Delivery
