/*
 * Simulates particles as plain data and mirrors them onto a pool of child images. Update feeds the
 * frame time to Simulate, which moves, removes and emits in that order and then calls SyncVisuals.
 * Whatever else changes the particle list or its colours also ends in SyncVisuals, which pairs
 * particle i with image i.
 */
#include "engine/ui/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"

namespace Engine {

void ParticleSystem::Awake() {
    random.seed(seed);
    if (playOnAwake) Play();
}

void ParticleSystem::Play() { emitting = true; }

void ParticleSystem::Stop() {
    emitting = false;
    // Drops the unspent fraction, so a later Play starts counting from zero.
    emitDebt = 0;
}

void ParticleSystem::Clear() {
    particles.clear();
    SyncVisuals();
}

void ParticleSystem::SetParticles(std::vector<Particle> value) {
    // A negative limit counts as 0 and empties the list.
    if (int(value.size()) > maxParticles) value.resize(size_t(std::max(0, maxParticles)));
    particles = std::move(value);
    SyncVisuals();
}

void ParticleSystem::SetColorOfAll(Color32 color) {
    // Particles emitted later still take startColor.
    for (auto& p : particles) p.color = color;
    SyncVisuals();
}

void ParticleSystem::Emit() {
    if (int(particles.size()) >= maxParticles) return;
    std::uniform_real_distribution<float> angle(0.0f, 2.0f * std::numbers::pi_v<float>);
    std::uniform_real_distribution<float> speedJitter(0.6f, 1.0f);
    // The angle is drawn before the speed; swapping the draws would change the sequence a given
    // seed repeats. The speed is 60 to 100 percent of startSpeed, so 72 to 120 for 120.
    const float a = angle(random);
    const float speed = startSpeed * speedJitter(random);
    Particle p;
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles.push_back(p);
}

void ParticleSystem::Simulate(double seconds) {
    // Written this way round, the test turns away NaN as well as zero and negative times.
    if (!(seconds > 0)) return;
    const float dt = float(seconds);
    for (auto& p : particles) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    // Runs before emission, so the places of dead particles are free again in the same step.
    std::erase_if(particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (emitting) {
        // Carries fractions over between steps: at 20 a second, steps of 0.016 add 0.32 each, so
        // the fourth reaches 1.28, emits one and keeps 0.28. Debt is spent even when the limit
        // blocks Emit, so no burst follows later.
        emitDebt += emissionRate * seconds;
        while (emitDebt >= 1.0) {
            emitDebt -= 1.0;
            Emit();
        }
    }
    SyncVisuals();
}

void ParticleSystem::Update() {
    auto* loop = MainLoop::CurrentOrNull();
    Simulate(loop ? loop->GetTime().DeltaTime() : 0.0);
}

void ParticleSystem::SyncVisuals() {
    if (IsDestroyed() || GetRectTransform() == nullptr) return;
    // The pool grows to the highest count so far and does not shrink; surplus images are switched
    // off below and reused.
    while (visuals.size() < particles.size()) {
        auto& child = Object().CreateChild("Particle " + std::to_string(visuals.size()));
        auto& image = child.AddComponent<Image>();
        image.SetRaycastTarget(false);
        if (sprite) image.SetSprite(sprite);
        visuals.push_back(&image);
    }
    for (size_t i = 0; i < visuals.size(); ++i) {
        auto* image = visuals[i];
        const bool used = i < particles.size();
        if (image->Object().ActiveSelf() != used) image->Object().SetActive(used);
        if (!used) continue;
        const auto& p = particles[i];
        if (auto* rect = image->GetRectTransform()) {
            rect->SetSize({p.size, p.size});
            rect->SetLocalPosition(p.position);
        }
        image->SetColor(Color::FromBytes(p.color.r, p.color.g, p.color.b, p.color.a));
    }
}

// Only the pointers are dropped here; the images belong to the child objects.
void ParticleSystem::OnDestroy() { visuals.clear(); }

}  // namespace Engine
