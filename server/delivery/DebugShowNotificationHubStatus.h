#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}

namespace Korvane::Delivery {

// A debug overlay of the notification hub's state, switched off in this build: its object deactivates itself as
// soon as its collaborator is injected.
class DebugShowNotificationHubStatus final : public Engine::Component {
public:
    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::MicroServices::INotificationServiceGateway& notificationGateway);

private:
    Interactor::Communication::MicroServices::INotificationServiceGateway* notificationGateway = nullptr;
};

}  // namespace Korvane::Delivery
