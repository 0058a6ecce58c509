#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Text;
class IClock;
}  // namespace Engine
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}

namespace Korvane::Utils {

// The tester overlay: every frame "HH:mm:ss <player> <contest>" with the local time and the first 8
// characters of the player's id (none before sign-in) and of the active contest's id (none outside a contest).
class LogTimeAndGameIdSetter final : public Engine::Component {
public:
    Engine::Text* text = nullptr;  // its own object's label when not set

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Gateway::IUserGateway* userGateway, const Interactor::IActiveGameInfoGateway* activeGame,
               const Engine::IClock* clock);
    void Awake() override;
    void Update() override;

private:
    Engine::Text* Label() const;

    const Gateway::IUserGateway* userGateway = nullptr;
    const Interactor::IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    const Engine::IClock* clock = nullptr;
};

}  // namespace Korvane::Utils
