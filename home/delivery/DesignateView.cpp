/*
 * Chooses the next screen each time this view is about to appear, by asking the account gateway
 * for the sign-in state.
 */
#include "home/delivery/DesignateView.h"

#include "engine/core/Resolver.h"
#include "frame/delivery/views/UISegue.h"
#include "server/gateway/IAccountGateway.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Delivery::Views {

void DesignateView::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IAccountGateway>(), resolve.Get<Interactor::LoadDashboard>());
}

void DesignateView::Setup(Gateway::IAccountGateway& account, Interactor::LoadDashboard& dashboard) {
    accountGateway = &account;
    loadDashboard = &dashboard;
}

void DesignateView::ViewWillAppear(UIView* sourceView) {
    UIView::ViewWillAppear(sourceView);
    PickView();
}

void DesignateView::PickView() {
    // A view that was never set up has no gateway and takes the splash branch, like a signed-out
    // player.
    if (accountGateway && accountGateway->IsSignedIn()) {
        // The signal goes out before the segue, so its listeners hear of it ahead of the move.
        if (loadDashboard) loadDashboard->EventLoaded();
        if (segueToDashboard) segueToDashboard->Perform();
        return;
    }
    if (segueToSplash) segueToSplash->Perform();
}

}  // namespace Korvane::Delivery::Views
