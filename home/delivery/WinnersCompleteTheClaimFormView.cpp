/*
 * Runs the claim form from opening to result. Show fills the labels from the prize and puts the
 * controls back to their starting state; edits in the fields then update the ticks, and the e-mail
 * alone switches the claim button. Claim hands the prize and the field texts to claimPrize, and
 * either outcome clears claiming, closes the form through Hide and shows a toast. The
 * collaborators given to Setup may be null, and each is checked before use.
 */
#include "home/delivery/WinnersCompleteTheClaimFormView.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/entity/StringExtensions.h"
#include "frame/interactor/IShowToast.h"
#include "home/interactor/ClaimPrize.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"

namespace {
constexpr Engine::TaggedLog ClassLog{"WinnersCompleteTheClaimFormView"};

void Activate(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
std::string TextOf(const Korvane::Delivery::UISelectableInputField* field) {
    return field ? field->GetText() : std::string();
}
}  // namespace

void WinnersCompleteTheClaimFormView::Inject(Engine::Resolver& resolve) {
    Setup(resolve.TryGet<Korvane::Interactor::Communication::ClaimPrize>(),
          resolve.TryGet<Korvane::Interactor::IShowToast>(),
          resolve.TryGet<Korvane::Interactor::Communication::RefreshPrivateContestPrizes>());
}

void WinnersCompleteTheClaimFormView::Setup(Korvane::Interactor::Communication::ClaimPrize* claim,
                                            Korvane::Interactor::IShowToast* toast,
                                            Korvane::Interactor::Communication::RefreshPrivateContestPrizes* refresh) {
    claimPrize = claim;
    showToast = toast;
    refreshPrivateContestPrizes = refresh;
}

void WinnersCompleteTheClaimFormView::Awake() {
    if (closeButton) closeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Hide(); }));
    if (claimButton) claimButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Claim(); }));
    // The subscription copies handler, so it still works once Awake and follow are gone.
    auto follow = [this](Korvane::Delivery::UISelectableInputField* field,
                         void (WinnersCompleteTheClaimFormView::*handler)(const std::string&)) {
        if (!field) return;
        field->OnValueChanged().Subscribe(
            Life().Guard([this, handler](const std::string& text) { (this->*handler)(text); }));
    };
    follow(nameField, &WinnersCompleteTheClaimFormView::OnNameEdit);
    follow(emailField, &WinnersCompleteTheClaimFormView::OnEmailEdit);
    follow(phoneField, &WinnersCompleteTheClaimFormView::OnPhoneEdit);
    // The form stays closed until Show opens it.
    Activate(root, false);
}

void WinnersCompleteTheClaimFormView::Show(const std::shared_ptr<Korvane::Entity::Prize>& prize,
                                           std::function<void()> onHide) {
    onHideCallback = std::move(onHide);
    Activate(root, true);
    // Held as a shared pointer so that Claim can use the prize later; with null the labels go
    // blank and Claim returns at once.
    currentPrize = prize;
    for (Engine::Text* label : prizeText) {
        if (!label) continue;
        label->SetRichTextEnabled(false);
        label->SetText(prize ? prize->PrizeDescription : std::string());
    }
    if (dateLocationText) {
        dateLocationText->SetRichTextEnabled(false);
        dateLocationText->SetText(prize ? prize->AwardedOn + " " + prize->VenueName : std::string());
    }
    Activate(tickName, false);
    Activate(tickEmail, false);
    // Neither e-mail tick shows on opening; the first edit decides between them.
    Activate(redTickEmail, false);
    if (spinner) spinner->HideSpinner();
    if (closeButton) closeButton->SetInteractable(true);
    claiming = false;
    // Show leaves the field texts as they are, so an e-mail kept from an earlier opening is
    // checked again and can enable the button without an edit.
    validEmail = Korvane::Entity::StringExtensions::IsValidEmail(TextOf(emailField));
    if (claimButton) {
        claimButton->HideText(false);
        claimButton->SetInteractable(validEmail);
    }
}

void WinnersCompleteTheClaimFormView::Hide() {
    Activate(root, false);
    // The owner's callback runs after the root is switched off.
    if (onHideCallback) onHideCallback();
}

void WinnersCompleteTheClaimFormView::OnNameEdit(const std::string& text) {
    // Length in bytes: "A" fails and "Al" passes. The result drives the tick and keepOn, not the
    // claim button.
    validName = text.size() >= 2;
    Activate(tickName, validName);
    if (nameField) nameField->keepOn = validName;
}

void WinnersCompleteTheClaimFormView::OnEmailEdit(const std::string& text) {
    validEmail = Korvane::Entity::StringExtensions::IsValidEmail(text);
    Activate(tickEmail, validEmail);
    Activate(redTickEmail, !validEmail);
    if (emailField) emailField->keepOn = validEmail;
    if (claimButton) claimButton->SetInteractable(validEmail);
}

void WinnersCompleteTheClaimFormView::OnPhoneEdit(const std::string& text) {
    // "12345" fails and "123456" passes; the result drives keepOn alone, as the phone has no tick.
    validPhone = text.size() >= 6;
    if (phoneField) phoneField->keepOn = validPhone;
}

void WinnersCompleteTheClaimFormView::Claim() {
    // A second press while the first claim is under way sends nothing.
    if (claiming || !currentPrize || !claimPrize) return;
    // Set before the call, so that an outcome delivered within it can clear the flag again.
    claiming = true;
    if (spinner) spinner->ShowSpinner();
    // The outcomes leave the text hidden; the next Show brings it back.
    if (claimButton) claimButton->HideText(true);
    // The player's name, phone and e-mail stay out of the log.
    ClassLog.Info("Will claim " + currentPrize->PrizeDescription);
    claimPrize->Claim(
        *currentPrize, TextOf(nameField), TextOf(emailField), TextOf(phoneField), "",
        Life().Guard([this] {
            claiming = false;
            if (spinner) spinner->HideSpinner();
            if (showToast) showToast->Show(true, std::string(SuccessText));
            // Prizes are refreshed on success only, before Hide runs the owner's callback.
            if (refreshPrivateContestPrizes) refreshPrivateContestPrizes->RefreshPrizes();
            Hide();
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            claiming = false;
            if (spinner) spinner->HideSpinner();
            Hide();
            if (showToast) showToast->Show(false, error);
        }));
}
