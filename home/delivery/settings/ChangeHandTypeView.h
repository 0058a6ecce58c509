#pragma once
#include "engine/core/CompositeDisposable.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
class SetHandType;
}  // namespace Korvane::Interactor
namespace Korvane::Delivery {
class UIButtonState;
class UISpinner;
}  // namespace Korvane::Delivery
namespace Korvane::Delivery::Settings {
class HandTypeSelector;
}

namespace Korvane::Delivery::Views {

// The hand-colour form: shows the profile's colour each time it appears and sends the chosen one, even when
// unchanged.
class ChangeHandTypeView final : public AnimatedView {
public:
    // Editor fields.
    UISegue* segueToSettingsView = nullptr;
    Engine::Button* backButton = nullptr;
    UIButtonState* saveChangesButton = nullptr;
    Settings::HandTypeSelector* handTypeSelector = nullptr;
    UISpinner* spinner = nullptr;

    struct Collaborators {
        Gateway::IUserGateway* userGateway = nullptr;
        Interactor::SetHandType* setHandType = nullptr;
        Gateway::ICheckConnectionGateway* checkConnection = nullptr;
        Interactor::IShowToast* showToast = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& with) { c = with; }

    void SaveChanges();
    void ViewWillAppear(UIView* sourceView) override;

protected:
    void Awake() override;

private:
    void Restore();

    Collaborators c;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
