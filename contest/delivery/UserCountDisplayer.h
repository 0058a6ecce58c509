#pragma once
#include <cstdint>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
class IMatchServiceGateway;
}  // namespace Korvane::Interactor::Communication::MicroServices
namespace Korvane::Interactor::Game {
class RecoverRejoinGameDataLocally;
}

namespace Korvane::Delivery::Game {

// The number of players in the contest: a count that grows flashes amber, one that shrinks flashes red, then
// the label settles back to its resting colour.
class UserCountDisplayer final : public Engine::Component {
public:
    static constexpr Engine::Color UpColor{1, 0.86f, 0, 1};
    static constexpr Engine::Color DownColor{1, 0.16f, 0.21f, 1};
    static constexpr double FlashSeconds = 0.15;
    static constexpr double SettleSeconds = 1;

    struct Collaborators {
        Interactor::Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::Game::RecoverRejoinGameDataLocally* recoverRejoinGameData = nullptr;
        Interactor::IActiveGameInfoGateway* activeGame = nullptr;
    };

    // Editor fields.
    Engine::Text* userCounter = nullptr;
    Engine::Color fadeToColor = Engine::Color::White();

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators) { c = collaborators; }
    void UpdateUserCounter(int32_t count);
    int32_t Value() const { return value; }

protected:
    void Start() override;

private:
    Collaborators c;
    int32_t value = 0;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Game
