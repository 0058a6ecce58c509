#pragma once
#include <functional>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
}
namespace Korvane::Interactor {
class IRecoverLobbyOrGameState;
}
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
}

namespace Korvane::Delivery::Game {

// The popup over the lobby when the contest is full; closing it resets the contest state and reboots.
class GameIsFullPopupDisplayer final : public Engine::Component {
public:
    static constexpr double RebootDelaySeconds = 0.3;

    struct Collaborators {
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
        Interactor::IRecoverLobbyOrGameState* recoverLobbyOrGameState = nullptr;
    };

    // Editor fields: the popup's show step (the slide-up tile the scene data places) and its close button.
    std::function<void()> showGameIsFullBlocker;
    Engine::Button* closeGameFullBlockerButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

protected:
    void Awake() override;

private:
    void Bind();

    Collaborators c;
    bool bound = false;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
