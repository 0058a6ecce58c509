/*
 * Swaps the settings groups for a friend-code panel by fading and back again. Inject gathers the
 * collaborators and Setup wires the buttons, which must come first, since the other methods use
 * most collaborators without a null check. Opening goes from Apply to ShowPanel; OnInputEdit then
 * turns the tick and the save button on or off as the text changes. Save sends the name, and both
 * of its answers end in HidePanel. RefreshView sets the entry button from the user's
 * ReferralExpiresOn.
 */
#include "home/delivery/friends/ReferralDisplayer.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/interactor/IShareFriendCode.h"
#include "frame/interactor/IShowToast.h"
#include "home/interactor/AddFriendCode.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery::Settings {

namespace {
constexpr Engine::TaggedLog ClassLog{"ReferralDisplayer"};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// The two flags change together: a group faded to 0 still exists, and must not catch taps meant
// for the group shown in its place.
void SetGroup(Engine::CanvasGroup& group, bool on) {
    group.SetBlocksRaycasts(on);
    group.SetInteractable(on);
}
}  // namespace

void ReferralDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators with;
    with.userGateway = &resolve.Get<Gateway::IUserGateway>();
    with.showToast = &resolve.Get<Interactor::IShowToast>();
    with.addFriendCode = &resolve.Get<Interactor::Communication::AddFriendCode>();
    with.checkConnection = &resolve.Get<Gateway::ICheckConnectionGateway>();
    // Sharing is the one optional collaborator: TryGet may leave it null, and ShareFriendCode
    // checks for that.
    with.shareFriendCode = resolve.TryGet<Interactor::IShareFriendCode>();
    Setup(with);
}

void ReferralDisplayer::Setup(const Collaborators& with) {
    // Dropping the old subscriptions first lets Setup run again without one click firing its
    // handler twice.
    subscriptions.Dispose();
    c = with;
    if (referralButton) subscriptions.Add(referralButton->OnClick().Subscribe([this] { Apply(); }));
    if (saveReferralButton) subscriptions.Add(saveReferralButton->OnClick().Subscribe([this] { Save(); }));
    if (backButton) subscriptions.Add(backButton->OnClick().Subscribe([this] { HidePanel(); }));
}

void ReferralDisplayer::Apply() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    ShowPanel();
}

void ReferralDisplayer::ShowPanel() {
    // Cleared without notifying, so the tick and the save button are reset by hand in this method
    // rather than through the input's change event.
    if (referralInput) referralInput->SetTextWithoutNotify("");
    if (referralTick) referralTick->Object().SetActive(false);
    for (Engine::CanvasGroup* group : settingsGroups) {
        if (!group) continue;
        // Input goes off before the fade starts, so no settings control can be pressed during the
        // 0.3 s.
        SetGroup(*group, false);
        Engine::UiTweens::Fade(*group, 0, FadeSeconds);
    }
    if (referralGroup) {
        SetGroup(*referralGroup, false);
        // The panel takes input and the field gets the focus only once it is fully visible.
        Engine::UiTweens::Fade(*referralGroup, 1, FadeSeconds)->OnComplete([this] {
            SetGroup(*referralGroup, true);
            if (referralInput) {
                if (auto* events = Engine::EventSystem::CurrentOrNull()) events->SetSelected(&referralInput->Object());
            }
        });
    }
    // The field was just emptied, and an empty text is below MinLength, so saving starts disabled.
    SetSaveInteractable(false);
    // The success path of Save leaves the button's text hidden, so it is brought back on the next
    // opening.
    if (referralSaveButton) referralSaveButton->HideText(false);
}

void ReferralDisplayer::HidePanel() {
    if (referralGroup) {
        SetGroup(*referralGroup, false);
        Engine::UiTweens::Fade(*referralGroup, 0, FadeSeconds);
    }
    for (Engine::CanvasGroup* group : settingsGroups) {
        if (!group) continue;
        // The lambda copies the pointer, so each group gets its own input back when its own fade
        // ends.
        Engine::UiTweens::Fade(*group, 1, FadeSeconds)->OnComplete([group] { SetGroup(*group, true); });
    }
}

// With MinLength 3, "ab" fails and "abc" passes, unless it equals the player's own display name
// exactly, case included. Without a user only the length counts.
bool ReferralDisplayer::IsUsable(const std::string& value) const {
    const auto& user = c.userGateway->User();
    return value.size() >= MinLength && !(user && value == user->DisplayName);
}

void ReferralDisplayer::OnInputEdit(const std::string& value) {
    const bool usable = IsUsable(value);
    if (referralTick) referralTick->Object().SetActive(usable);
    SetSaveInteractable(usable);
}

void ReferralDisplayer::SetSaveInteractable(bool value) {
    if (referralSaveButton) referralSaveButton->SetInteractable(value);
    // Both fields may point to the same button; the comparison keeps it from being set twice.
    if (saveReferralButton && saveReferralButton != referralSaveButton) saveReferralButton->SetInteractable(value);
}

// Does not check the name itself: it relies on OnInputEdit having disabled the save button for an
// unusable one.
void ReferralDisplayer::Save() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    // The button stays usable; the spinner covers its text.
    if (referralSaveButton) referralSaveButton->HideText(true);
    if (spinner) spinner->ShowSpinner();
    // Copied now, so the success callback shows the name that was sent even if the field has
    // changed by then.
    const std::string name = referralInput ? referralInput->GetText() : std::string();
    c.addFriendCode->Add(
        name,
        Life().Guard([this, name] {
            if (spinner) spinner->HideSpinner();
            c.showToast->Show(true, std::string("Referral username accepted"));
            HidePanel();
            if (referralButton) referralButton->SetInteractable(false);
            if (applyReferralCodeText) {
                // With rich text off, tag-like characters in a player's name are shown as typed
                // instead of being read as formatting.
                applyReferralCodeText->SetRichTextEnabled(false);
                applyReferralCodeText->SetText(name);
            }
            // This call has the last word: the name and the disabled button stay only if the
            // user's ReferralExpiresOn is set and not yet past. Otherwise the prompt returns and
            // the button is enabled.
            RefreshView();
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            if (spinner) spinner->HideSpinner();
            // A missing error becomes an empty text, matches neither test below and ends in the
            // last branch, which passes the optional on as it came.
            const std::string text = error.value_or("");
            if (Contains(text, "Bad Request") || Contains(text, "player does not exist")) {
                c.showToast->Show(false, std::string("Referral username is not valid"));
            } else if (Contains(text, "Internal Server Error")) {
                c.showToast->Show(false, std::string("Connection error. Please try again later."));
                ClassLog.Error("Save referral error: " + text);
            } else {
                c.showToast->Show(false, error);
            }
            if (referralSaveButton) referralSaveButton->HideText(false);
            HidePanel();
        }));
}

void ReferralDisplayer::RefreshView() {
    const auto& user = c.userGateway->User();
    Engine::Image* image = referralButton ? referralButton->GetComponent<Engine::Image>() : nullptr;
    // The expiry moment itself still counts as locked; one tick later the entry is open. No user
    // or no expiry also means open. The locked path leaves the label untouched.
    const bool locked = user && user->ReferralExpiresOn &&
                        Engine::MainLoop::Current().Clock().UtcNow() <= *user->ReferralExpiresOn;
    if (locked) {
        if (image) image->SetEnabled(false);
        if (referralButton) referralButton->SetInteractable(false);
        return;
    }
    if (applyReferralCodeText) applyReferralCodeText->SetText(EnterText);
    if (image) image->SetEnabled(true);
    if (referralButton) referralButton->SetInteractable(true);
}

void ReferralDisplayer::ShareFriendCode() {
    if (c.shareFriendCode) c.shareFriendCode->Share();
}

}  // namespace Korvane::Delivery::Settings
