#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class IPreferences;
}
namespace Korvane::Entity {
struct AudioConfig;
}
namespace Korvane::Gateway {
class ApiCaller;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
class IPlayAudio;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor::Game {

// Joins a private contest: its tenant becomes the current tenant (until the next dashboard-loaded signal puts
// the public one back), it becomes the active contest, and the move to the contest scene follows. No connection
// or joinability check of its own.
class JoinPrivateGame final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* IsInPrivateGameKey = "isInPrivateGame";
    static constexpr const char* LastPrivateGameTenantIdKey = "lastPrivateGameTenantId";
    static constexpr const char* GameSceneName = "Game";
    using SceneLoad = std::function<void(std::string_view)>;

    void Inject(Engine::Resolver& resolve);
    struct Collaborators {
        Gateway::ApiCaller* apiCaller = nullptr;
        IActiveGameInfoGateway* activeGame = nullptr;
        Engine::IPreferences* preferences = nullptr;
        IPlayAudio* playAudio = nullptr;            // none: silent
        const Entity::AudioConfig* audio = nullptr;  // none: silent
        Tracking::IReportEvent* reportEvent = nullptr;
        SceneLoad loadScene;  // none: the current scene manager's asynchronous load
    };
    void Setup(const Collaborators& collaborators) { c = collaborators; }
    void Initialize() override {}
    void Dispose() override {}

    void Join(const Entity::GameInfoEntity& game);
    void JoinGameAndMoveToGameScene(const Entity::GameInfoEntity& gameInfo);
    void ResetDataForRecovery();

    const Engine::Observable<std::string>& OnJoinedPrivateGame() const { return onJoined; }
    bool WasInAPrivateGame() const;
    std::string LastGameTenantId() const;

private:
    Collaborators c;
    Engine::Subject<std::string> onJoined;
};

}  // namespace Korvane::Interactor::Game
