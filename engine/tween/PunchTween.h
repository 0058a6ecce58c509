#pragma once
#include <functional>

#include "engine/scene/Vector3.h"
#include "engine/tween/Tween.h"

namespace Engine {

// Springs a value from its start towards start + punch and back, oscillating with a shrinking swing, and
// ends exactly on the start: vibrato is the number of swings after the first, elasticity (0..1) how far
// the swings go past the start on the other side (0: never).
class PunchTween final : public Tween {
public:
    PunchTween(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, Vector3 punch,
               double duration, int vibrato, float elasticity);

    // The offset from the start, as a fraction of the punch, at progress t (0..1).
    static float Offset(float t, int vibrato, float elasticity);
    const Vector3& StartValue() const { return start; }

protected:
    void Startup() override;
    void Apply(float eased, int loop) override;

private:
    std::function<Vector3()> getter;
    std::function<void(const Vector3&)> setter;
    Vector3 punch;
    int vibrato;
    float elasticity;
    Vector3 start{};
};

}  // namespace Engine
