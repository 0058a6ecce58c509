/*
 * Copies DisplayName from each user-data update of the gateway into the label, through a
 * subscription held in subscriptions.
 */
#include "home/delivery/UsernameDisplayer.h"

#include "engine/core/Resolver.h"
#include "engine/ui/Text.h"
#include "server/gateway/IUserGateway.h"

namespace Korvane::Delivery::General {

void UsernameDisplayer::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::IUserGateway>()); }

void UsernameDisplayer::Setup(Gateway::IUserGateway& userGateway) {
    subscriptions.Add(userGateway.OnUserDataUpdated().Subscribe([this](const Entity::User& user) {
        if (!username) return;
        // With rich text off, tags in a name show as plain characters.
        username->SetRichTextEnabled(false);
        username->SetText(user.DisplayName);
    }));
}

}  // namespace Korvane::Delivery::General
