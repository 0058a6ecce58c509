/*
 * Flips the marketing consent on a tap and keeps the switch in step with the user record. Setup
 * must run before a tap or Refresh, because both use the gateways it stores. A tap passes the
 * connection check, sends the inverted value and moves the switch; a failure callback puts the old
 * value back, and a user update sets the switch from the new record.
 */
#include "home/delivery/settings/MarketingToggle.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/SetMarketingMessages.h"

namespace Korvane::Delivery::Settings {

void MarketingToggle::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::SetMarketingMessages>(), resolve.Get<Gateway::IUserGateway>(),
          resolve.Get<Interactor::IShowToast>(), resolve.Get<Gateway::ICheckConnectionGateway>());
}

void MarketingToggle::Setup(Interactor::SetMarketingMessages& setMarketing, Gateway::IUserGateway& users,
                            Interactor::IShowToast& toast, Gateway::ICheckConnectionGateway& connection) {
    // Earlier subscriptions go first, so a second Setup does not leave two handlers on one tap.
    subscriptions.Dispose();
    setMarketingMessages = &setMarketing;
    userGateway = &users;
    showToast = &toast;
    checkConnection = &connection;
    if (marketingButton) {
        subscriptions.Add(marketingButton->OnClick().Subscribe([this] { ToggleMarketingMessages(); }));
    }
    subscriptions.Add(userGateway->OnUserDataUpdated().Subscribe([this](const Entity::User& user) {
        if (marketingToggle) marketingToggle->SetToggle(user.MarketingMessages);
    }));
}

void MarketingToggle::ToggleMarketingMessages() {
    if (!checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) return;
    const auto& user = userGateway->User();
    // With no user record the consent counts as off, so a tap then asks for on.
    const bool old = user && user->MarketingMessages;
    // The old value is captured by copy, because the record may have changed by the time the
    // failure arrives. The error text passed in is ignored in favour of the fixed FailureText.
    setMarketingMessages->Set(!old, Life().Guard([this, old](const std::optional<std::string>&) {
        if (marketingToggle) marketingToggle->SetToggle(old);
        showToast->Show(false, std::string(FailureText));
    }));
    if (marketingToggle) marketingToggle->SetToggle(!old);
}

void MarketingToggle::Refresh() {
    const auto& user = userGateway->User();
    if (marketingToggle) marketingToggle->SetToggle(user && user->MarketingMessages);
}

}  // namespace Korvane::Delivery::Settings
