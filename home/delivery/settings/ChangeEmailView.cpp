/*
 * Runs the form that replaces an account's e-mail address. Each edit goes through OnEdit, which
 * marks the field and updates one of two validity flags; together the flags decide whether the
 * save button responds. SaveChanges compares the typed current address with the profile, tests the
 * flags again and sends both addresses to the gateway. Inject or Setup has to come before saving,
 * which uses the collaborators without null tests.
 */
#include "home/delivery/settings/ChangeEmailView.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UITick.h"
#include "frame/entity/StringExtensions.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/settings/FormParts.h"
#include "server/gateway/IAccountSettingsGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery::Views {

void ChangeEmailView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Setup({&resolve.Get<Gateway::IAccountSettingsGateway>(), &resolve.Get<Gateway::ICheckConnectionGateway>(),
           &resolve.Get<Interactor::IShowToast>(), &resolve.Get<Gateway::IUserGateway>()});
}

void ChangeEmailView::Awake() {
    AnimatedView::Awake();
    if (backButton) {
        subscriptions.Add(backButton->OnClick().Subscribe([this] { AnimateOutAndSegue(segueToSettingsView); }));
    }
    if (saveChangesButton) {
        subscriptions.Add(saveChangesButton->OnClick().Subscribe([this] { SaveChanges(); }));
        saveChangesButton->SetInteractable(false);
    }
}

void ChangeEmailView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    // The flags keep their values: only the fields start empty.
    if (currentEmailInput) currentEmailInput->SetTextWithoutNotify("");
    if (newEmailInput) newEmailInput->SetTextWithoutNotify("");
}

void ChangeEmailView::OnCurrentEmailEdit(const std::string& text) {
    OnEdit(text, uiTickCurrent, currentEmailInput, currentValid);
}

void ChangeEmailView::OnNewEmailEdit(const std::string& text) { OnEdit(text, uiTickNew, newEmailInput, newValid); }

// Shared by both fields: the caller passes its own tick, input and flag, and the flag is written
// through the reference.
void ChangeEmailView::OnEdit(const std::string& text, UITick* tick, UISelectableInputField* field, bool& valid) {
    if (text.empty()) {
        if (tick) tick->Hide();
        return;
    }
    // The length is tested first, so a text such as "a@b" with three characters fails without
    // reaching the address check.
    valid = text.size() >= MinLength && Entity::StringExtensions::IsValidEmail(text);
    if (tick) tick->SetIsValid(valid);
    FormParts::KeepSelected(field, valid);
    // Needs both flags, so an edit in one field can also disable a button that the other field's
    // edit had enabled.
    if (saveChangesButton) saveChangesButton->SetInteractable(currentValid && newValid);
}

void ChangeEmailView::SaveChanges() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    const std::string current = FormParts::FieldText(currentEmailInput);
    const auto& user = c.userGateway->User();
    // Without a loaded user there is nothing to compare with, which counts as a wrong address. The
    // comparison is exact, so a difference in letter case is a mismatch too.
    if (!user || current != user->Email) {
        c.showToast->Show(false, std::string("Wrong current email. Please try again."));
        return;
    }
    if (!currentValid || !newValid) return;
    // Locked before the request goes out; both callbacks unlock again, so the form stays usable
    // after a failure.
    FormParts::Lock(saveChangesButton, spinner);
    c.accountSettingsGateway->ChangeEmail(
        current, FormParts::FieldText(newEmailInput), Life().Guard([this] {
            c.showToast->Show(true, std::string("Your email was changed successfully!"));
            FormParts::Unlock(saveChangesButton, spinner);
            AnimateOutAndSegue(segueToSettingsView);
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            const std::string text = error.value_or("");
            // Either fragment anywhere in the error text selects the fixed message. Other errors
            // are passed to the toast as they came, including one without text.
            const bool taken = text.find("400 Bad Request") != std::string::npos ||
                               text.find("already taken") != std::string::npos;
            c.showToast->Show(false, taken ? std::optional<std::string>("Email is already taken. Please try again.")
                                           : error);
            FormParts::Unlock(saveChangesButton, spinner);
        }));
}

}  // namespace Korvane::Delivery::Views
