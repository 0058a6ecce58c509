/*
 * Declares the page's editor references, its layout numbers and the collaborators it works
 * through. Setup has to come before PrepareView, RefreshAvatar, LogOut and DeleteAccount, which
 * use the stored collaborators directly. Editor references may stay null: the part concerned is
 * then left out and the rest of the page still works. The other types are only forward-declared,
 * since the header holds nothing but pointers to them.
 */
#pragma once
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class PageSnapScrollView;
class RawImage;
class RectTransform;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class IAvatarGateway;
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class DeleteUser;
class ISoftReboot;
class IShowToast;
class LoadDashboard;
class Logout;
class SaveAvatar;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication {
class AddFriendCode;
}
namespace Korvane::Interactor::Mobile {
class IShowNativeModal;
}
namespace Korvane::Delivery::Views {
class UISegue;
}

namespace Korvane::Delivery::Views {

// The settings page of the dashboard: the account's e-mail and avatar, the switches, the friend-code section,
// the forms and info screens, the statistics button, and the confirmed sign-out and account deletion, which
// both end in a soft reboot through the start-up sequence.
class SettingsView final : public Engine::Component {
public:
    // Seconds between a tap on the rules button and its segue; a further tap within that time
    // starts the wait again.
    static constexpr double RulesSeconds = 0.2;
    // Seconds before the scroll view is told to change page.
    static constexpr double NavScrollSeconds = 0.25;
    // Seconds from the start of the splash segue to the reboot, counted in game time like the two
    // delays above.
    static constexpr double RebootAfterDeleteSeconds = 0.5;
    // Local y of the bottom block with the referral section open; the closed value is higher, so
    // the block moves up into the freed space.
    static constexpr float BottomOpenY = -1310;
    static constexpr float BottomClosedY = -1015;
    static constexpr float TopY = -190;
    // Content heights that belong to the two bottom positions; change them as a pair with those.
    static constexpr float ContentOpenHeight = 3650;
    static constexpr float ContentClosedHeight = 3350;

    // Editor fields.
    UISegue* segueToHowToPlay = nullptr;
    UISegue* segueToChangeEmailView = nullptr;
    UISegue* segueToChangePasswordView = nullptr;
    UISegue* segueToRules = nullptr;
    UISegue* segueToSplashView = nullptr;
    Engine::RawImage* avatar = nullptr;
    // Objects whose IRefreshable component is refreshed whenever PrepareView runs.
    std::vector<Engine::GameObject*> toggles;
    Engine::Button* changeEmailButton = nullptr;
    Engine::Button* changePasswordButton = nullptr;
    Engine::Button* logoutButton = nullptr;
    Engine::Button* deleteAccountButton = nullptr;
    Engine::Button* howToPlayButton = nullptr;
    Engine::Button* rulesButton = nullptr;
    Engine::Button* playerStatsButton = nullptr;
    Engine::RectTransform* bottomLayout = nullptr;
    Engine::RectTransform* topLayout = nullptr;
    Engine::RectTransform* contentRect = nullptr;
    Engine::PageSnapScrollView* navScroll = nullptr;
    Engine::Text* email = nullptr;
    Engine::GameObject* rulesButtonHolder = nullptr;

    // The services as plain pointers that the page does not own, so they must outlive it. Setup
    // copies the whole set. Only addFriendCode is tested for null before its use.
    struct Collaborators {
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::LoadDashboard* loadDashboard = nullptr;
        Interactor::SaveAvatar* saveAvatar = nullptr;
        Interactor::Logout* logout = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Gateway::IAvatarGateway* avatarGateway = nullptr;
        Interactor::DeleteUser* deleteUser = nullptr;
        Interactor::ISoftReboot* rebootApp = nullptr;
        Interactor::Mobile::IShowNativeModal* showNativeModal = nullptr;
        Interactor::Communication::AddFriendCode* addFriendCode = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with);

    void PrepareView();
    // True opens the referral section, false closes it; only the layout changes, not the user
    // record.
    void RefreshReferralInput(bool isActive);
    void RefreshAvatar();
    void LogOut();
    void DeleteAccount();
    void BnRules();
    void GoToNavScrollSection(int section);

protected:
    void Start() override;

private:
    static void Perform(UISegue* segue);
    static void SetInteractable(Engine::Button* button, bool value);

    Collaborators c;
    // Holds the one pending rules delay, kept apart from the other subscriptions so that a new tap
    // can cancel it alone.
    Engine::Subscription waitForRulesButtonAnimationStream;
    // These handlers capture the page itself, so they must not outlive it.
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
