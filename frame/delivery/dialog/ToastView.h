#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/media/Sprite.h"
#include "engine/scene/Vector3.h"
#include "frame/delivery/views/UIView.h"
#include "frame/interactor/IShowToast.h"

namespace Engine {
class Image;
class RectTransform;
class Sequence;
class Text;
}  // namespace Engine
namespace Korvane::Interactor {
class IShowDialog;
class ISoftReboot;
}  // namespace Korvane::Interactor

namespace Korvane::Delivery {

// The app-wide toast of the persistent root: a panel that slides in from the top edge in 0.3 s, stays 2.9 s
// and slides out in 0.3 s. A new toast restarts the whole slide from the top with its own text. A negative
// toast without text stands for a request that got no answer and opens the connection-error dialog instead,
// whose "Try again" reboots the client softly.
class ToastView final : public Views::UIView, public Interactor::IShowToast {
public:
    static constexpr double SlideSeconds = 0.3;
    static constexpr double StaySeconds = 2.9;
    static constexpr float IconSizePercent = 150;

    // Editor fields.
    Engine::RectTransform* toastWindow = nullptr;
    Engine::Text* mainText = nullptr;
    Engine::Image* background = nullptr;
    Engine::SpritePtr positiveBackgroundSprite;
    Engine::SpritePtr negativeBackgroundSprite;
    Engine::Vector3 startPos{0, 333, 0};
    Engine::Vector3 arrivePos{0, 0, 0};

    void Inject(Engine::Resolver& resolve) override;

    void Show(bool positive, const std::optional<std::string>& message) override;
    void ShowWithIcon(bool positive, Entity::ToastIcon icon, const std::optional<std::string>& message) override;
    void ShowServerError(const std::optional<std::string>& error) override;
    void ShowForDebug(bool positive, const std::optional<std::string>& message) override;

    bool IsToastShown() const;
    std::string Text() const;

protected:
    void Start() override;

private:
    void SetContent(bool positive, const std::string& text);
    void Animate();

    Interactor::IShowDialog* showDialog = nullptr;
    Interactor::ISoftReboot* rebootApp = nullptr;
    std::shared_ptr<Engine::Sequence> sequence;
    bool shown = false;
};

}  // namespace Korvane::Delivery
