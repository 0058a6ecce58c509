#pragma once
#include <string>

namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
}  // namespace Korvane::Delivery

namespace Korvane::Delivery::Views {

// What the profile forms do alike: lock the save button with its text hidden under the spinner while a
// request runs, and keep a valid field in its selected look.
class FormParts {
public:
    static void Lock(UIButtonState* save, UISpinner* spinner);
    static void Unlock(UIButtonState* save, UISpinner* spinner);
    static void KeepSelected(UISelectableInputField* field, bool valid);
    static std::string FieldText(const UISelectableInputField* field);
};

}  // namespace Korvane::Delivery::Views
