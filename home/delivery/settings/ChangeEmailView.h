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
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Delivery {
class UIButtonState;
class UISelectableInputField;
class UISpinner;
class UITick;
}  // namespace Korvane::Delivery

namespace Korvane::Delivery::Views {

// The e-mail form: the current address (as the profile holds it) and a new one, each marked valid at five or
// more characters that read as an address; saving is possible once both are valid.
class ChangeEmailView final : public AnimatedView {
public:
    static constexpr size_t MinLength = 5;

    // Editor fields.
    UISegue* segueToSettingsView = nullptr;
    Engine::Button* backButton = nullptr;
    UIButtonState* saveChangesButton = nullptr;
    UITick* uiTickCurrent = nullptr;
    UITick* uiTickNew = nullptr;
    UISelectableInputField* currentEmailInput = nullptr;
    UISelectableInputField* newEmailInput = nullptr;
    UISpinner* spinner = nullptr;

    struct Collaborators {
        Gateway::IAccountSettingsGateway* accountSettingsGateway = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Gateway::IUserGateway* userGateway = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with) { c = with; }

    void OnCurrentEmailEdit(const std::string& text);
    void OnNewEmailEdit(const std::string& text);
    void SaveChanges();
    bool CurrentValid() const { return currentValid; }
    bool NewValid() const { return newValid; }

    void ViewWillAppear(UIView* sourceView) override;

protected:
    void Awake() override;

private:
    void OnEdit(const std::string& text, UITick* tick, UISelectableInputField* field, bool& valid);

    Collaborators c;
    bool currentValid = false;
    bool newValid = false;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
