#pragma once
#include "engine/scene/Vector2.h"
#include "frame/delivery/views/AnimatedViewElement.h"

namespace Korvane::Delivery::Views {

// Slides its layout rectangle in from off screen to where it was authored, and out again.
class AnimatedViewSlide final : public AnimatedViewElement {
public:
    enum class Direction { Top = 0, Below = 1, Left = 2, Right = 3 };
    // How far off screen a part starts, in canvas units.
    static constexpr float OffscreenDistance = 2222;

    Direction direction = Direction::Top;

    void SetDirection(Direction value) { direction = value; }
    void AnimateIn(int index) override;
    void AnimateOut(int index) override;

    Engine::Vector2 DefaultPosition() const { return anchoredDefPos; }
    // The authored position moved off screen in the current direction.
    Engine::Vector2 OffscreenPosition() const;

protected:
    void Awake() override;

private:
    Engine::Vector2 anchoredDefPos{};
};

}  // namespace Korvane::Delivery::Views
