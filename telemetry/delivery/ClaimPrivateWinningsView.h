#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "home/entity/Prize.h"

class WinnersCompleteTheClaimFormView;

namespace Engine {
class Button;
class CanvasGroup;
class RawImage;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class IAvatarGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Interactor::Communication {
class ClaimPrize;
class RefreshPrivateContestPrizes;
}  // namespace Korvane::Interactor::Communication
namespace Korvane::Interactor::Mobile {
class ShowNativeModal;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Delivery {
class ShareNatively;
}

namespace Korvane::Delivery::Dashboard {

class JoinPrivateContestView;

// The claim banner of a prize won in a private contest, at the top of the private contests' list, and its two
// claim views: the operator's own instructions with a confirmed claim under the account's name and e-mail, or
// the claim form. It lives beside the native confirmation dialogs, which sit above the player home.
class ClaimPrivateWinningsView final : public Engine::Component {
public:
    static constexpr const char* ConfirmMessage = "Are you sure? You will not be able to return to this claim view.";
    static constexpr const char* SuccessText = "Prize claimed successfully";
    static constexpr const char* PositionTag = "<key=finalPosition>";

    // Editor fields.
    Engine::Button* claimLaterButton = nullptr;
    Engine::Button* claimedPrizeButton = nullptr;
    Engine::RawImage* avatar = nullptr;
    std::vector<Engine::Text*> prizeText;
    Engine::Text* matchesStat = nullptr;
    Engine::Text* victoriesStat = nullptr;
    ShareNatively* winShareText = nullptr;
    Engine::Text* vipDateLocation = nullptr;
    Engine::Text* vipClaimInstructions = nullptr;
    Engine::GameObject* claimBanner = nullptr;
    Engine::CanvasGroup* claimPrivateCanvas = nullptr;
    ::WinnersCompleteTheClaimFormView* winnersCompleteTheClaimFormView = nullptr;
    Engine::GameObject* customClaimInstructionRootView = nullptr;
    // The private contests' list, whose new cards would otherwise push the banner down.
    JoinPrivateContestView* joinPrivateContestView = nullptr;

    struct Collaborators {
        Gateway::IAvatarGateway* avatarGateway = nullptr;
        Interactor::Communication::RefreshPrivateContestPrizes* refreshPrivateContestPrizes = nullptr;
        Interactor::Communication::ClaimPrize* claimPrize = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
        Interactor::Mobile::ShowNativeModal* showNativeModal = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

    void OnMessage(std::string_view message, const std::any& argument) override;
    void OnParentedViewWillAppear();
    void ShowBanner(const std::shared_ptr<Entity::Prize>& prize);
    // The private contests' list calls this after it rebuilt its cards, so that the banner stays first.
    void MoveBannerFirst();
    void OnClickWinnerBanner();
    void ClaimLater() { FadeOut(); }
    void FadeIn();
    void FadeOut();

    const std::shared_ptr<Entity::Prize>& CurrentPrize() const { return currentPrize; }

protected:
    void Awake() override;

private:
    void ShowCustomInstructions();
    void ShowClaimForm();
    void ConfirmClaimed();

    Collaborators c;
    bool subscribed = false;
    std::shared_ptr<Entity::Prize> currentPrize;
    // The share text as the layout has it, with its position tag: every prize fills its own position in.
    std::string shareTemplate;
};

}  // namespace Korvane::Delivery::Dashboard
