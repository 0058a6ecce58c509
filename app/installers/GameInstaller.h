#pragma once
#include <memory>
#include <vector>

#include "app/installers/BindingRow.h"
#include "frame/delivery/installers/Installer.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Delivery::Installers {

// The "Game" scene's wiring: the contest scene's singles and its assets and view objects. The fields hold the
// scene's assets and objects; those of classes not written yet are added with them.
class GameInstaller final : public MonoInstaller {
public:
    std::shared_ptr<Entity::AudioGameConfig> audioGameConfig;
    std::shared_ptr<Entity::GameSpriteConfig> gameSpriteConfig;

    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    std::vector<BindingRow> Rows() {
        return {
            Pending("DetectGameInactivity"),
            Pending("CheckIfGameIsValidWhileWaitingForOpponent"),
            Instance<Entity::GameSpriteConfig>(gameSpriteConfig.get(), "GameInstaller"),
            Pending("SelectHandInBattle"),
            Pending("UseExtraLife"),
            Pending("DetectPlayerLivesLocally"),
            Pending("RecoverRejoinGameDataLocally"),
            Instance<Entity::AudioGameConfig>(audioGameConfig.get(), "GameInstaller"),
            Pending("IShowTension"),  // instance: tension
            Pending("IShowStatus"),   // instance: statusBar
        };
    }
};

}  // namespace Korvane::Delivery::Installers
