#pragma once
#include <string>

#include "frame/delivery/views/UIView.h"
#include "frame/gateway/INativeAlertPresenter.h"

namespace Engine {
class Button;
class GameObject;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class NativeAlertDesktop;
}

namespace Korvane::Delivery {

// The desktop build's stand-in for the phone's two-button alert, a view of the persistent root: it shows the
// question over everything and hands the chosen button's text (or a dismissal, by tapping outside) to the
// desktop alert layer.
class NativeAlertPanel final : public Views::UIView, public Gateway::INativeAlertPresenter {
public:
    // Editor fields.
    Engine::GameObject* root = nullptr;
    Engine::Text* titleText = nullptr;
    Engine::Text* messageText = nullptr;
    Engine::Button* positiveButton = nullptr;
    Engine::Text* positiveText = nullptr;
    Engine::Button* negativeButton = nullptr;
    Engine::Text* negativeText = nullptr;
    Engine::Button* outside = nullptr;  // the dimmed backdrop: a tap there dismisses

    void Inject(Engine::Resolver& resolve) override;
    void Present(const std::string& title, const std::string& message, const std::string& positive,
                 const std::string& negative) override;
    bool IsPresenting() const;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    void Answer(const std::string* chosen);

    Gateway::NativeAlertDesktop* alert = nullptr;
    bool presenting = false;
};

}  // namespace Korvane::Delivery
