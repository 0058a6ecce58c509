#pragma once
#include "engine/core/Subject.h"
#include "server/gateway/IActiveGameInfoGateway.h"

namespace Korvane::Gateway {

// App-wide single instance: the held contest survives scene changes and is lost at a soft reboot.
class ActiveGameInfoGateway final : public Interactor::IActiveGameInfoGateway {
public:
    const std::optional<Entity::GameInfoEntity>& Game() const override { return game; }
    const Engine::Observable<Engine::Unit>& OnSetActiveGame() const override { return onSetActiveGame; }
    void SetActiveGame(std::optional<Entity::GameInfoEntity> gameInfo) override;
    void Reset() override;

private:
    std::optional<Entity::GameInfoEntity> game;
    Engine::Subject<Engine::Unit> onSetActiveGame;
};

}  // namespace Korvane::Gateway
