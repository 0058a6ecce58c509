#pragma once
#include "engine/scene/Component.h"
#include "engine/scene/Vector2.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Button;
class CanvasGroup;
class RectTransform;
}  // namespace Engine

namespace Korvane::Delivery {

// A panel that slides up from one panel height below its rest position and fades in; closing slides it back
// down and fades it out. Hidden and untouchable from its creation.
class PopupTile final : public Engine::Component {
public:
    static constexpr double SlideSeconds = 0.3;

    // Editor fields.
    Engine::Button* showButton = nullptr;  // optional
    Engine::Button* closeButton = nullptr;
    Engine::CanvasGroup* canvasGroup = nullptr;
    Engine::RectTransform* tileTransform = nullptr;

    void Show();
    void Hide();
    // The hidden position: one panel height below the rest position (0, 0).
    Engine::Vector2 DefaultPosition() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Move(float alpha, Engine::Vector2 position);

    Engine::TweenPtr fade;
    Engine::TweenPtr slide;
};

}  // namespace Korvane::Delivery
