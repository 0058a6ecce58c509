#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Engine {
class Camera;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvane::Delivery {

// A list cell that fades and rises into view the first time it lies wholly on screen, and sinks out when
// its screen animates out; only Reset makes it able to appear again.
class UICellAppearing final : public Engine::Component {
public:
    static constexpr double Seconds = 0.3;
    static constexpr float Rise = 100;

    void Reset();
    void UpdateAppearance(const Engine::Camera& camera);
    void AnimateIn();
    void AnimateOut();
    bool VisibleRect() const { return visibleRect; }
    // Whether all four corners of the rectangle project inside the screen through the camera.
    static bool IsRectOnScreen(const Engine::RectTransform& rect, const Engine::Camera& camera);

protected:
    void Awake() override;

private:
    void Animate(float alphaTo, float fromY, float toY);

    bool visibleRect = false;
    Engine::CanvasGroup* group = nullptr;
    Engine::RectTransform* rect = nullptr;
    Engine::Vector3 startPos{};
};

}  // namespace Korvane::Delivery
