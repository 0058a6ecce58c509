/*
 * Lets the user pick a hand type and saves it to the server. The selector is set from the profile
 * on each appearance, and SaveChanges reads the choice back from it, locks the controls and sends
 * it. Restore releases them on either outcome, but only success leads back to the settings. The
 * collaborators must be set before saving.
 */
#include "home/delivery/settings/ChangeHandTypeView.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/settings/FormParts.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/SetHandType.h"

namespace Korvane::Delivery::Views {

void ChangeHandTypeView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Setup({&resolve.Get<Gateway::IUserGateway>(), &resolve.Get<Interactor::SetHandType>(),
           &resolve.Get<Gateway::ICheckConnectionGateway>(), &resolve.Get<Interactor::IShowToast>()});
}

void ChangeHandTypeView::Awake() {
    AnimatedView::Awake();
    if (backButton) {
        subscriptions.Add(backButton->OnClick().Subscribe([this] { AnimateOutAndSegue(segueToSettingsView); }));
    }
    if (saveChangesButton) {
        subscriptions.Add(saveChangesButton->OnClick().Subscribe([this] { SaveChanges(); }));
        saveChangesButton->SetInteractable(true);
    }
    if (handTypeSelector) handTypeSelector->SetButtonsInteractable(true);
}

void ChangeHandTypeView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    const bool known = c.userGateway && c.userGateway->User();
    // Falls back to 0 when no user is loaded, the same value SaveChanges sends when there is no
    // selector.
    if (handTypeSelector) handTypeSelector->SetColor(known ? c.userGateway->User()->HandType : 0);
}

void ChangeHandTypeView::SaveChanges() {
    if (!c.checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    // Keeps the shown choice from changing while the request for it is under way.
    if (handTypeSelector) handTypeSelector->SetButtonsInteractable(false);
    FormParts::Lock(saveChangesButton, spinner);
    c.setHandType->Set(
        handTypeSelector ? handTypeSelector->SelectedColor() : 0, Life().Guard([this] {
            Restore();
            AnimateOutAndSegue(segueToSettingsView);
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            c.showToast->Show(false, error);
            Restore();
        }));
}

// Undoes both locks taken by SaveChanges. Each callback has to call it, or the button and the
// selector would stay disabled.
void ChangeHandTypeView::Restore() {
    FormParts::Unlock(saveChangesButton, spinner);
    if (handTypeSelector) handTypeSelector->SetButtonsInteractable(true);
}

}  // namespace Korvane::Delivery::Views
