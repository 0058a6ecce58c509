/*
 * Fetches the game hub gateway from the resolver, keeps a non-owning pointer to it, and then
 * switches off the object that carries the component.
 */
#include "server/delivery/DebugShowGameHubStatus.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "server/gateway/GameHubGateway.h"

namespace Korvane::Delivery {

void DebugShowGameHubStatus::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>());
}

void DebugShowGameHubStatus::Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHub) {
    gameHubGateway = &gameHub;
    Object().SetActive(false);
}

}  // namespace Korvane::Delivery
