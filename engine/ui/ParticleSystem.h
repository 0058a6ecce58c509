#pragma once
#include <cstdint>
#include <random>
#include <vector>

#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Engine {

class Image;

// A small particle effect for canvases: particles leave the object's centre in random directions, move,
// fall with gravity and die after their lifetime; each live particle is drawn as a child image of its
// colour and size. Runs in scaled game time. Random directions come from a seeded generator, so runs repeat.
class ParticleSystem final : public Component {
public:
    struct Particle {
        Vector3 position{};  // local to the system's object
        Vector3 velocity{};
        Color32 color{255, 255, 255, 255};
        float size = 12;
        float lifetime = 1;
        float age = 0;
    };

    int maxParticles = 50;
    float emissionRate = 20;  // particles a second while emitting
    float startLifetime = 1;
    float startSpeed = 120;
    float startSize = 12;
    Color32 startColor{255, 255, 255, 255};
    Vector3 gravity{0, -60, 0};
    SpritePtr sprite;  // none: square particles
    bool playOnAwake = false;
    uint32_t seed = 1;

    void Play();
    // Stops emitting; live particles go on until they die.
    void Stop();
    // Removes every live particle at once.
    void Clear();
    bool IsEmitting() const { return emitting; }
    size_t ParticleCount() const { return particles.size(); }
    const std::vector<Particle>& Particles() const { return particles; }
    void SetParticles(std::vector<Particle> value);
    // Sets the colour of every live particle at once.
    void SetColorOfAll(Color32 color);
    // Advances the effect by `seconds` (the frame step calls it with the frame time).
    void Simulate(double seconds);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Emit();
    void SyncVisuals();

    bool emitting = false;
    double emitDebt = 0;
    std::vector<Particle> particles;
    std::vector<Image*> visuals;
    std::mt19937 random;
};

}  // namespace Engine
