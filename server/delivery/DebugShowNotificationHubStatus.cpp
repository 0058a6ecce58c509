/*
 * Takes the notification gateway as an interface reference from the resolver and stores its
 * address, which must stay valid as long as the pointer is used, then deactivates the component's
 * own object.
 */
#include "server/delivery/DebugShowNotificationHubStatus.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "server/gateway/INotificationServiceGateway.h"

namespace Korvane::Delivery {

void DebugShowNotificationHubStatus::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Communication::MicroServices::INotificationServiceGateway>());
}

void DebugShowNotificationHubStatus::Setup(
    Interactor::Communication::MicroServices::INotificationServiceGateway& notification) {
    notificationGateway = &notification;
    Object().SetActive(false);
}

}  // namespace Korvane::Delivery
