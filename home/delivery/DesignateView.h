#pragma once
#include "frame/delivery/views/UIView.h"

namespace Korvane::Gateway {
class IAccountGateway;
}
namespace Korvane::Interactor {
class LoadDashboard;
}

namespace Korvane::Delivery::Views {
class UISegue;

// The router at the entry of the home screens: a player signed in during this run goes to the dashboard
// (after the dashboard-loaded signal), anybody else to the splash.
class DesignateView final : public UIView {
public:
    // Editor fields.
    UISegue* segueToSplash = nullptr;
    UISegue* segueToDashboard = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IAccountGateway& account, Interactor::LoadDashboard& dashboard);
    void ViewWillAppear(UIView* sourceView) override;
    void PickView();

private:
    Gateway::IAccountGateway* accountGateway = nullptr;
    Interactor::LoadDashboard* loadDashboard = nullptr;
};

}  // namespace Korvane::Delivery::Views
