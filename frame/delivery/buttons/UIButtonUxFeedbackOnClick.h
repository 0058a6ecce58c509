#pragma once
#include "engine/core/Subscription.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Vector3.h"

namespace Engine {
class Button;
class Image;
class Transform;
}  // namespace Engine
namespace Korvane::Entity {
struct AudioConfig;
}
namespace Korvane::Interactor {
class IPlayAudio;
}

namespace Korvane::Delivery {

// The standard click feedback beside a button: the app's click sound, a squash of the scale and a colour
// flash, each ending on the values recorded when the component started.
class UIButtonUxFeedbackOnClick : public Engine::Component {
public:
    static constexpr double PunchSeconds = 0.2;
    static constexpr double FlashSeconds = 0.12;

    Engine::Image* imageToColor = nullptr;
    Engine::Transform* transformToScale = nullptr;
    bool useDarkColor = false;
    bool useAllAxisScale = false;
    bool ignoreScale = false;
    bool ignoreColor = false;
    Engine::Color darkColor{0.4f, 0.1f, 0.4f, 1};

    void Inject(Engine::Resolver& resolve) override;
    void Inject(const Entity::AudioConfig* config, Interactor::IPlayAudio* audio);
    void SetDarkColor(Engine::Color color) { darkColor = color; }
    void SetScaleFactor(float factor) { scaleFactor = factor; }
    Engine::Vector3 OriginalLocalScale() const { return originalLocalScale; }
    Engine::Color OriginalColor() const { return originalColor; }

protected:
    void Start() override;
    void OnDestroy() override { subscription.Dispose(); }
    virtual void OnClick();

private:
    const Entity::AudioConfig* audioConfig = nullptr;
    Interactor::IPlayAudio* playAudio = nullptr;
    Engine::Button* b = nullptr;
    Engine::Vector3 originalLocalScale{1, 1, 1};
    Engine::Color originalColor;
    bool useImageToColor = false;
    float scaleFactor = -0.31f;
    Engine::Subscription subscription;
};

}  // namespace Korvane::Delivery
