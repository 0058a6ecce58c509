#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class GameObject;
}
namespace Korvane::Interactor {
class RecoverStateOnConnectionLost;
}
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
class IMatchServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices

namespace Korvane::Delivery::Game {

// The message shown while a dropped connection is being repaired and the player rejoins; the next battle or a
// full contest takes it away.
class ShowMessageWhenRejoiningFromRecovery final : public Engine::Component {
public:
    struct Collaborators {
        Interactor::RecoverStateOnConnectionLost* recoverStateOnConnectionLost = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
    };

    // Editor field.
    Engine::GameObject* panel = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

protected:
    void Awake() override;

private:
    void Bind();
    void SetShown(bool shown);

    Collaborators c;
    bool bound = false;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
