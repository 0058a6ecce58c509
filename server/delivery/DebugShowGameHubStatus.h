#pragma once
#include "engine/scene/Component.h"

namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}

namespace Korvane::Delivery {

// A debug overlay of the game hub's state, switched off in this build: its object deactivates itself as soon as
// its collaborator is injected.
class DebugShowGameHubStatus final : public Engine::Component {
public:
    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway);

private:
    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
};

}  // namespace Korvane::Delivery
