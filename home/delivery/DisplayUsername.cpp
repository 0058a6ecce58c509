/*
 * Writes the player's name into a text, first from the user already held and then from each update
 * event.
 */
#include "home/delivery/DisplayUsername.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Text.h"
#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery {

void DisplayUsername::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IUserGateway>(), resolve.Get<Gateway::IAccountGateway>());
}

// Call once: each call adds another subscription. The update subscription is made even when nobody
// is signed in, so a later sign-in can still fill the text.
void DisplayUsername::Setup(Gateway::IUserGateway& userGateway, Gateway::IAccountGateway& accountGateway) {
    if (accountGateway.IsSignedIn() && userGateway.User()) Show(userGateway.User()->DisplayName);
    subscriptions.Add(
        userGateway.OnUserDataUpdated().Subscribe([this](const Entity::User& user) { Show(user.DisplayName); }));
}

void DisplayUsername::Show(const std::string& name) {
    if (!usernameText) return;
    // Turned off before the name is set, so a name such as "<b>Al</b>" appears as typed and cannot
    // style the text.
    usernameText->SetRichTextEnabled(false);
    usernameText->SetText(name);
}

}  // namespace Korvane::Delivery
