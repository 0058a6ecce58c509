#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/media/Sprite.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"

class CameraPictureTaker;
namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
}  // namespace Engine
namespace Korvane::Gateway {
class IAccountSettingsGateway;
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
class LoadDashboard;
class SaveAvatar;
class SetHandType;
}  // namespace Korvane::Interactor
namespace Korvane::Delivery {
class UISelectableInputField;
}

namespace Korvane::Delivery::Views {

// The customise page of the dashboard: the display name (sent when its edit ends), the colour of the drawn
// hand (sent on tap, without spinner or lock), the avatar photo (uploaded once taken) and a fold-out with the
// settings switches.
class CustomiseView final : public Engine::Component {
public:
    // Editor fields.
    std::vector<Engine::SpritePtr> handColorsSprites;
    std::vector<Engine::Button*> handColorButtons;
    Engine::RectTransform* selectionFrame = nullptr;
    Engine::Image* previewHand = nullptr;
    Engine::Button* showSettingsButton = nullptr;
    Engine::Button* hideSettingsButton = nullptr;
    Engine::GameObject* settingsContent = nullptr;
    UISelectableInputField* displayName = nullptr;
    ::CameraPictureTaker* cameraPictureTaker = nullptr;
    std::vector<Engine::GameObject*> togglesSettings;

    struct Collaborators {
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::SetHandType* setHandType = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::LoadDashboard* loadDashboard = nullptr;
        Gateway::IAccountSettingsGateway* accountSettingsGateway = nullptr;
        Interactor::SaveAvatar* saveAvatar = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with);

    void OnDisplayNameChanged();
    void selectHandColor(int color);
    void PrepareView();
    void RefreshTogglesInSettings();
    void ChangeAvatar(Engine::TexturePtr texture);
    int CurrentColor() const { return currentColor; }
    static std::optional<std::string> DisplayNameFailureText(const std::optional<std::string>& failure);

protected:
    void OnDestroy() override { subscriptions.Dispose(); }

private:
    void ShowColor(int color);

    Collaborators c;
    int currentColor = 0;
    std::string originalDisplayName;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
