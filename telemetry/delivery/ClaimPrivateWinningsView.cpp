/*
 * Shows a banner for a won private contest prize and leads the player through claiming it. Setup
 * subscribes to the buttons, the prize changes and the contest list; the parent view's appearing
 * asks for a refresh, whose prize arrives in ShowBanner and is kept as currentPrize. A banner
 * click picks one of two claim views by the prize's category and fades the shared canvas in. The
 * custom view ends in a confirmation dialog that sends the claim, while the form gets a callback
 * that closes the canvas.
 */
#include "telemetry/delivery/ClaimPrivateWinningsView.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/views/UIView.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/delivery/WinnersCompleteTheClaimFormView.h"
#include "home/gateway/PrizeServerGateway.h"
#include "home/interactor/ClaimPrize.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"
#include "telemetry/interactor/ShowNativeModal.h"

namespace Korvane::Delivery::Dashboard {

namespace {
// Rich text is switched off first, so markup inside a prize's texts appears as plain characters
// instead of styling the label.
void Literal(Engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetRichTextEnabled(false);
    label->SetText(text);
}
}  // namespace

// A collaborator that can't be resolved stays null; the methods below test each pointer before
// use, so the view runs with whatever is present.
void ClaimPrivateWinningsView::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.avatarGateway = resolve.TryGet<Gateway::IAvatarGateway>();
    found.refreshPrivateContestPrizes = resolve.TryGet<Interactor::Communication::RefreshPrivateContestPrizes>();
    found.claimPrize = resolve.TryGet<Interactor::Communication::ClaimPrize>();
    found.showToast = resolve.TryGet<Interactor::IShowToast>();
    found.userGateway = resolve.TryGet<Gateway::IUserGateway>();
    found.reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
    found.showNativeModal = resolve.TryGet<Interactor::Mobile::ShowNativeModal>();
    Setup(found);
}

void ClaimPrivateWinningsView::Awake() {
    // Kept before the first prize overwrites shareMessage: once a position has replaced the tag, a
    // later prize would find no tag to fill in.
    if (winShareText) shareTemplate = winShareText->shareMessage;
}

void ClaimPrivateWinningsView::Setup(const Collaborators& collaborators) {
    c = collaborators;
    // Handlers are subscribed on the first call only, or one click would run them twice. A later
    // call still replaces the collaborators, which the handlers read through c when they run.
    if (subscribed) return;
    subscribed = true;
    if (claimLaterButton) claimLaterButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { FadeOut(); }));
    if (claimedPrizeButton) {
        claimedPrizeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ConfirmClaimed(); }));
    }
    if (c.refreshPrivateContestPrizes) {
        c.refreshPrivateContestPrizes->OnPrivatePrizesChanged().Subscribe(
            Life().Guard([this](const std::shared_ptr<Entity::Prize>& prize) { ShowBanner(prize); }));
    }
    if (joinPrivateContestView) {
        joinPrivateContestView->OnGamesItemsCreated().Subscribe(
            Life().Guard([this](const std::vector<Entity::GameInfoEntity>&) { MoveBannerFirst(); }));
    }
    // The claim canvas starts faded out and closed to input until a banner click opens it.
    FadeOut();
}

void ClaimPrivateWinningsView::OnMessage(std::string_view message, const std::any&) {
    if (message == Views::UIView::WillAppearMessage) OnParentedViewWillAppear();
}

void ClaimPrivateWinningsView::OnParentedViewWillAppear() {
    if (c.refreshPrivateContestPrizes) c.refreshPrivateContestPrizes->RefreshPrizes();
}

void ClaimPrivateWinningsView::ShowBanner(const std::shared_ptr<Entity::Prize>& prize) {
    // With no prize, or one still pending, the banner is hidden but currentPrize is left as it
    // was.
    if (!prize || prize->Pending) {
        if (claimBanner) claimBanner->SetActive(false);
        return;
    }
    currentPrize = prize;
    if (claimBanner) claimBanner->SetActive(true);
    MoveBannerFirst();
}

void ClaimPrivateWinningsView::MoveBannerFirst() {
    if (claimBanner) claimBanner->SetAsFirstSibling();
}

void ClaimPrivateWinningsView::FadeIn() {
    // ConfirmClaimed switches this button off, so it has to be switched on again whenever the view
    // opens.
    if (claimedPrizeButton) claimedPrizeButton->SetInteractable(true);
    if (!claimPrivateCanvas) return;
    claimPrivateCanvas->SetInteractable(true);
    claimPrivateCanvas->SetBlocksRaycasts(true);
    Engine::Tweens::Linked(Engine::UiTweens::Fade(*claimPrivateCanvas, 1, 0.3), *this);
}

void ClaimPrivateWinningsView::FadeOut() {
    if (!claimPrivateCanvas) return;
    Engine::Tweens::Linked(Engine::UiTweens::Fade(*claimPrivateCanvas, 0, 0.5), *this);
    // Input is cut at once, not at the end of the fade, so a tap can't land on a button that is
    // already disappearing.
    claimPrivateCanvas->SetInteractable(false);
    claimPrivateCanvas->SetBlocksRaycasts(false);
}

void ClaimPrivateWinningsView::OnClickWinnerBanner() {
    if (!currentPrize) return;
    // A category other than the two below opens nothing.
    const std::string& category = currentPrize->ClaimInstructionsCategory;
    if (category == Gateway::PrizeServerGateway::ClaimInstructionsCategoryCustomClaimInstructions) {
        ShowCustomInstructions();
    } else if (category == Gateway::PrizeServerGateway::ClaimInstructionsCategoryWinnersCompleteTheClaimForm) {
        ShowClaimForm();
    }
}

// Reads currentPrize without a test; OnClickWinnerBanner has made sure that there is one.
void ClaimPrivateWinningsView::ShowCustomInstructions() {
    if (customClaimInstructionRootView) customClaimInstructionRootView->SetActive(true);
    if (avatar && c.avatarGateway && c.avatarGateway->LocalUserAvatar()) avatar->SetTexture(c.avatarGateway->LocalUserAvatar());
    for (Engine::Text* label : prizeText) Literal(label, currentPrize->PrizeDescription);
    if (winShareText) {
        std::string message = shareTemplate;
        const std::string tag = PositionTag;
        for (size_t at = message.find(tag); at != std::string::npos; at = message.find(tag, at + currentPrize->Position.size())) {
            message.replace(at, tag.size(), currentPrize->Position);
        }
        winShareText->shareMessage = message;
    }
    if (matchesStat) matchesStat->SetText(std::to_string(currentPrize->Matches));
    if (victoriesStat) victoriesStat->SetText(std::to_string(currentPrize->Victories));
    Literal(vipDateLocation, currentPrize->AwardedOn + " " + currentPrize->VenueName);
    Literal(vipClaimInstructions, currentPrize->ClaimInstructions);
    FadeIn();
}

void ClaimPrivateWinningsView::ShowClaimForm() {
    // Both claim views share one canvas, so the custom instructions must be hidden before the form
    // is faded in.
    if (customClaimInstructionRootView) customClaimInstructionRootView->SetActive(false);
    if (winnersCompleteTheClaimFormView) {
        winnersCompleteTheClaimFormView->Show(currentPrize, Life().Guard([this] { FadeOut(); }));
    }
    FadeIn();
}

void ClaimPrivateWinningsView::ConfirmClaimed() {
    // Disabled before the dialog opens, so a second tap can't ask for another confirmation.
    if (claimedPrizeButton) claimedPrizeButton->SetInteractable(false);
    if (!c.showNativeModal) return;
    c.showNativeModal->ShowAreYouSureConfirmModal(
        "", ConfirmMessage, "Ok", "Cancel",
        Life().Guard([this] {
            if (!currentPrize || !c.claimPrize) return;
            // The conditional yields a temporary optional that the reference keeps alive to the
            // end of the handler. Without a gateway or a user, name and e-mail are empty and the
            // claim is still sent.
            const auto& user = c.userGateway ? c.userGateway->User() : std::nullopt;
            const std::string name = user ? user->DisplayName : std::string();
            const std::string email = user ? user->Email : std::string();
            c.claimPrize->Claim(
                *currentPrize, name, email, "", "",
                Life().Guard([this] {
                    if (c.reportEvent) c.reportEvent->Report("PG-Claimed", Entity::Telemetry::TelemetryEventType::Ui);
                    FadeOut();
                    // Asks for the prizes again after the claim, so that a resulting change
                    // reaches ShowBanner and updates the banner.
                    if (c.refreshPrivateContestPrizes) c.refreshPrivateContestPrizes->RefreshPrizes();
                    if (c.showToast) c.showToast->Show(true, std::string(SuccessText));
                }),
                Life().Guard([this](const std::optional<std::string>& error) {
                    if (c.showToast) c.showToast->Show(false, error);
                }));
        }),
        Life().Guard([this] {
            // Cancelling sends no claim and gives back the button that was disabled above.
            if (c.showNativeModal) c.showNativeModal->RestoreButtonInteractivity(claimedPrizeButton);
        }));
}

}  // namespace Korvane::Delivery::Dashboard
