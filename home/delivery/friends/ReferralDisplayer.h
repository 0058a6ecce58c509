#pragma once
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class CanvasGroup;
class Image;
class InputField;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
class IShareFriendCode;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication {
class AddFriendCode;
}
namespace Korvane::Delivery {
class UIButtonState;
class UISpinner;
}  // namespace Korvane::Delivery

namespace Korvane::Delivery::Settings {

// The friend-code panel of the settings page: opens over the rest of the page, takes another player's name
// (more than two characters, not the player's own), sends it and closes after every answer; the entry stays
// locked while the reward's expiry has not passed.
class ReferralDisplayer final : public Engine::Component {
public:
    static constexpr double FadeSeconds = 0.3;
    static constexpr size_t MinLength = 3;
    static constexpr const char* EnterText = "Enter referral username";

    // Editor fields.
    Engine::Button* referralButton = nullptr;
    Engine::Button* saveReferralButton = nullptr;
    UIButtonState* referralSaveButton = nullptr;
    Engine::Button* backButton = nullptr;
    std::vector<Engine::CanvasGroup*> settingsGroups;
    Engine::CanvasGroup* referralGroup = nullptr;
    Engine::InputField* referralInput = nullptr;
    Engine::Image* referralTick = nullptr;
    UISpinner* spinner = nullptr;
    Engine::Text* applyReferralCodeText = nullptr;

    struct Collaborators {
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::Communication::AddFriendCode* addFriendCode = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::IShareFriendCode* shareFriendCode = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with);

    void OnInputEdit(const std::string& value);
    void ShareFriendCode();
    void RefreshView();
    void Apply();
    void Save();
    void HidePanel();
    bool IsUsable(const std::string& value) const;

private:
    void ShowPanel();
    void SetSaveInteractable(bool value);

    Collaborators c;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Settings
