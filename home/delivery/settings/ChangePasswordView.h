/*
 * Declares the password form, whose three edit handlers each feed one validity flag through a
 * shared helper, and whose save step needs all the flags and two equal new passwords.
 * Collaborators come in through Inject, or directly through Setup, before the first save.
 */
#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class IAccountSettingsGateway;
class ICheckConnectionGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
}  // namespace Korvane::Delivery

namespace Korvane::Delivery::Views {

// The password form: current, new and repeated password, each valid at six or more characters; the fields
// show dots, and no password is ever logged or shown.
class ChangePasswordView final : public AnimatedView {
public:
    static constexpr size_t MinLength = 6;

    // Editor fields.
    UISegue* segueToSettingsView = nullptr;
    // Awake skips a button or input that is left unset.
    Engine::Button* backButton = nullptr;
    UIButtonState* saveChangesButton = nullptr;
    UISelectableInputField* currentPasswordInput = nullptr;
    UISelectableInputField* newPasswordInput = nullptr;
    UISelectableInputField* confirmPasswordInput = nullptr;
    UISpinner* spinner = nullptr;

    // Plain pointers that the view does not delete. SaveChanges uses them without null tests, so
    // all must be filled in.
    struct Collaborators {
        Gateway::IAccountSettingsGateway* accountSettingsGateway = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::IShowToast* showToast = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with) { c = with; }

    void OnCurrentPasswordEdit(const std::string& text);
    void OnNewPasswordEdit(const std::string& text);
    void OnConfirmPasswordEdit(const std::string& text);
    void SaveChanges();

    void ViewWillAppear(UIView* sourceView) override;

protected:
    void Awake() override;

private:
    void OnEdit(const std::string& text, UISelectableInputField* field, bool& valid);

    Collaborators c;
    // The flags start false, in step with the save button that Awake disables, and change only
    // through OnEdit.
    bool currentValid = false;
    bool newValid = false;
    bool confirmValid = false;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
