#pragma once
#include <functional>

#include "server/entity/GameInfoEntity.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"

namespace Korvane::Interactor {

// Once after every start and every soft reboot, the first joinable contest a dashboard card shows, public or
// private, is joined as if its button had been pressed. One flag serves both kinds of card.
class AutoJoinLobbyWhenOpenedFromNotification final : public Engine::Initializable, public Engine::Disposable {
public:
    void Initialize() override { hasToAutoJoin = true; }
    void Dispose() override { disposables.Dispose(); }

    void OnJoinablePublicGameSetUp(const Entity::GameInfoEntity& game, const std::function<void()>& callbackIfHasToJoin);
    void OnJoinablePrivateGameSetUp(const Entity::GameInfoEntity& game, const std::function<void()>& callbackIfHasToJoin);

private:
    void Take(const char* log, const Entity::GameInfoEntity& game, const std::function<void()>& callback);

    bool hasToAutoJoin = false;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
