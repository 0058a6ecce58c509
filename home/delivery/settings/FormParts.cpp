/*
 * Puts a form's save button, spinner and input fields into their busy, idle or valid state. Lock
 * and Unlock are mirror images and must be called in pairs, or the button stays disabled with its
 * text hidden. Each part may be null and is then skipped on its own.
 */
#include "home/delivery/settings/FormParts.h"

#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"

namespace Korvane::Delivery::Views {

void FormParts::Lock(UIButtonState* save, UISpinner* spinner) {
    if (spinner) spinner->ShowSpinner();
    if (save) {
        save->SetInteractable(false);
        save->HideText(true);
    }
}

void FormParts::Unlock(UIButtonState* save, UISpinner* spinner) {
    if (spinner) spinner->HideSpinner();
    if (save) {
        save->SetInteractable(true);
        save->HideText(false);
    }
}

void FormParts::KeepSelected(UISelectableInputField* field, bool valid) {
    if (!field) return;
    // An invalid field only loses the keepOn flag here; its current look is not changed by this
    // call.
    field->keepOn = valid;
    if (valid) field->MarkAsSelected();
}

// A null field reads as empty text, so callers cannot tell it from a field left blank.
std::string FormParts::FieldText(const UISelectableInputField* field) { return field ? field->GetText() : ""; }

}  // namespace Korvane::Delivery::Views
