#pragma once
#include <functional>
#include <optional>

#include "engine/tween/Tween.h"

namespace Engine {

// Tweens a value (float, Vector2, Vector3, Color: anything with +, - and * float) through a getter and a
// setter. The start is read when the tween starts, unless From set it; relative tweens end at start + end.
// Incremental rounds go on from where the previous round ended.
template <class T>
class ValueTween final : public Tween {
public:
    ValueTween(std::function<T()> getter, std::function<void(const T&)> setter, T end, double duration)
        : Tween(duration), getter(std::move(getter)), setter(std::move(setter)), endValue(end) {}

    // Starts from this value instead of the current one (applied when the tween starts).
    ValueTween& From(T value) {
        from = value;
        return *this;
    }
    // Changes the end while running; the change applies from the next step.
    void ChangeEndValue(T value) {
        endValue = value;
        if (HasStarted()) change = (IsRelative() ? value : value - start);
    }
    const T& StartValue() const { return start; }
    const T& EndValue() const { return endValue; }

protected:
    void Startup() override {
        start = from ? *from : (getter ? getter() : T{});
        change = IsRelative() ? endValue : endValue - start;
    }
    void Apply(float eased, int loop) override {
        T base = start;
        if (GetLoopType() == LoopType::Incremental) base = start + change * static_cast<float>(loop);
        if (setter) setter(base + change * eased);
    }

private:
    std::function<T()> getter;
    std::function<void(const T&)> setter;
    T endValue;
    std::optional<T> from;
    T start{};
    T change{};
};

}  // namespace Engine
