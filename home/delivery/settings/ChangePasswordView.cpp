/*
 * Runs the form that replaces an account's password. Every edit passes through OnEdit, which sets
 * one of three validity flags and enables the save button once all of them hold. SaveChanges reads
 * the fields, insists that the new password and its repetition agree, and sends all three texts to
 * the gateway. Success leads back to the settings, while a failure leaves the form open with a
 * message. The collaborators must be set before saving.
 */
#include "home/delivery/settings/ChangePasswordView.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/settings/FormParts.h"
#include "server/gateway/IAccountSettingsGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"

namespace Korvane::Delivery::Views {

void ChangePasswordView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Setup({&resolve.Get<Gateway::IAccountSettingsGateway>(), &resolve.Get<Gateway::ICheckConnectionGateway>(),
           &resolve.Get<Interactor::IShowToast>()});
}

void ChangePasswordView::Awake() {
    AnimatedView::Awake();
    // An input left unset in the editor is a null entry in this list and is skipped.
    for (UISelectableInputField* field : {currentPasswordInput, newPasswordInput, confirmPasswordInput}) {
        if (field) field->SetContentType(Engine::InputField::ContentType::Password);
    }
    if (backButton) {
        subscriptions.Add(backButton->OnClick().Subscribe([this] { AnimateOutAndSegue(segueToSettingsView); }));
    }
    if (saveChangesButton) {
        subscriptions.Add(saveChangesButton->OnClick().Subscribe([this] { SaveChanges(); }));
        saveChangesButton->SetInteractable(false);
    }
}

void ChangePasswordView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    for (UISelectableInputField* field : {currentPasswordInput, newPasswordInput, confirmPasswordInput}) {
        if (field) field->SetTextWithoutNotify("");
    }
}

void ChangePasswordView::OnCurrentPasswordEdit(const std::string& text) {
    OnEdit(text, currentPasswordInput, currentValid);
}
void ChangePasswordView::OnNewPasswordEdit(const std::string& text) { OnEdit(text, newPasswordInput, newValid); }
void ChangePasswordView::OnConfirmPasswordEdit(const std::string& text) {
    OnEdit(text, confirmPasswordInput, confirmValid);
}

void ChangePasswordView::OnEdit(const std::string& text, UISelectableInputField* field, bool& valid) {
    // Only the length counts here: "abcde" fails with five, "abcdef" passes with six. Whether the
    // repetition matches is left to SaveChanges.
    valid = text.size() >= MinLength;
    FormParts::KeepSelected(field, valid);
    if (saveChangesButton) saveChangesButton->SetInteractable(currentValid && newValid && confirmValid);
}

void ChangePasswordView::SaveChanges() {
    // Asked first, so without a permitted connection no field is read and no mismatch is reported.
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    const std::string current = FormParts::FieldText(currentPasswordInput);
    const std::string next = FormParts::FieldText(newPasswordInput);
    const std::string confirm = FormParts::FieldText(confirmPasswordInput);
    // Compared before the flags are tested, so differing texts get a message even when one is too
    // short; the flag test below returns without one.
    if (next != confirm) {
        c.showToast->Show(false, std::string("Your retyped password does not match."));
        return;
    }
    if (!currentValid || !newValid || !confirmValid) return;
    // Blocks a second save while the request runs. Both callbacks undo it.
    FormParts::Lock(saveChangesButton, spinner);
    c.accountSettingsGateway->ChangePassword(
        current, next, confirm, Life().Guard([this] {
            c.showToast->Show(true, std::string("Your password was changed successfully!"));
            FormParts::Unlock(saveChangesButton, spinner);
            AnimateOutAndSegue(segueToSettingsView);
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            // The error may hold no text, so it is tested before the search. Text with this
            // fragment is replaced by a friendlier message; anything else goes to the toast
            // unchanged.
            const bool incorrect = error && error->find("Incorrect password") != std::string::npos;
            c.showToast->Show(false, incorrect
                                         ? std::optional<std::string>("Your password was incorrect. Please try again.")
                                         : error);
            FormParts::Unlock(saveChangesButton, spinner);
        }));
}

}  // namespace Korvane::Delivery::Views
