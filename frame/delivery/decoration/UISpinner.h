#pragma once
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Image;
}

namespace Korvane::Delivery {

// The busy spinner shown while a server request runs: fades in and turns clockwise without end; hiding
// stops the turn where it is and fades out before the image goes.
class UISpinner final : public Engine::Component {
public:
    static constexpr double FadeSeconds = 0.3;
    float spinTime = 2;  // one turn takes spinTime x 0.5 s

    void ShowSpinner();
    void HideSpinner();
    Engine::Image* Spinner();
    bool IsSpinning() const { return rotation != nullptr; }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Fade(float to, std::function<void()> done);

    Engine::Image* image = nullptr;
    Engine::TweenPtr rotation;
    Engine::TweenPtr fade;
};

}  // namespace Korvane::Delivery
