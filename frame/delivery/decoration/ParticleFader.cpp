/*
 * Fades a particle system by writing white with a changing alpha, once a frame, from a scheduled
 * subscription. FadeParticleSystem writes the starting alpha and resets `elapsed`; Step
 * interpolates from there, writes the exact end value and disposes the subscription that drives
 * it.
 */
#include "frame/delivery/decoration/ParticleFader.h"

#include "engine/ui/ParticleSystem.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void ParticleFader::Inject(Engine::Resolver&) { Initialize(); }

void ParticleFader::Initialize() { system = GetComponent<Engine::ParticleSystem>(); }

void ParticleFader::SetColor(Engine::Color32 color) {
    if (system) system->SetColorOfAll(color);
}

void ParticleFader::SetWhiteColorWithAlpha(uint8_t alpha) { SetColor({255, 255, 255, alpha}); }

void ParticleFader::FadeParticleSystem(bool show) {
    fade.Dispose();
    if (system == nullptr) return;
    const uint8_t from = show ? 0 : 255;
    const uint8_t to = show ? 255 : 0;
    if (show) system->Play();
    SetWhiteColorWithAlpha(from);
    elapsed = 0;
    fade = WidgetClock::Scheduler().EveryFrame([this, from, to, show] { Step(from, to, !show); }, &Life());
}

void ParticleFader::Step(uint8_t from, uint8_t to, bool hiding) {
    // With maxTime 0 the first step already ends the fade here.
    if (elapsed >= maxTime) {
        SetWhiteColorWithAlpha(to);
        fade.Dispose();
        if (hiding && system) {
            system->Stop();
            system->Clear();
        }
        return;
    }
    const double t = maxTime > 0 ? elapsed / maxTime : 1.0;
    // The cast cuts the fraction: halfway through a fade-in, 255 * 0.5 = 127.5 becomes 127.
    SetWhiteColorWithAlpha(uint8_t(double(from) + (double(to) - double(from)) * t));
    elapsed += WidgetClock::DeltaTime();
}

}  // namespace Korvane::Delivery
