/*
 * Combines classes that the container creates with four objects that BuildGame supplies through
 * the fields. InstallBindings asks Rows for a new table on each call and BindRows runs it from top
 * to bottom.
 */
#pragma once
#include <memory>
#include <vector>

#include "app/installers/BindingRow.h"
#include "contest/delivery/StatusBar.h"
#include "contest/interactor/CheckIfGameIsValidWhileWaitingForOpponent.h"
#include "contest/interactor/DetectGameInactivity.h"
#include "contest/interactor/DetectPlayerLivesLocally.h"
#include "contest/interactor/IShowStatus.h"
#include "contest/interactor/IShowTension.h"
#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "contest/interactor/SelectHandInBattle.h"
#include "contest/interactor/UseExtraLife.h"
#include "frame/delivery/installers/Installer.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Delivery::Installers {

// The "Game" scene's wiring: the contest scene's singles and its assets and view objects. The fields hold the
// scene's assets and objects; those of classes not written yet are added with them.
class GameInstaller final : public MonoInstaller {
public:
    // The rows take only the raw pointers of these two configs, so these shared pointers keep the
    // bound objects alive.
    std::shared_ptr<Entity::AudioGameConfig> audioGameConfig;
    std::shared_ptr<Entity::GameSpriteConfig> gameSpriteConfig;
    // Not owned here. It is bound as IShowStatus alone, so this table offers no way to resolve
    // StatusBar itself.
    Delivery::Game::StatusBar* statusBar = nullptr;
    Interactor::Game::IShowTension* tension = nullptr;

    void InstallBindings(Engine::Container& container) override { BindRows(container, Rows()); }
    // Reads the fields at the time of the call, so a later assignment does not reach a table
    // already made. A null field still yields a row that is not pending; running it logs the
    // missing object.
    std::vector<BindingRow> Rows() {
        return {
            Single<Interactor::Game::DetectGameInactivity>(),
            Single<Interactor::Game::CheckIfGameIsValidWhileWaitingForOpponent>(),
            Instance<Entity::GameSpriteConfig>(gameSpriteConfig.get(), "GameInstaller"),
            Single<Interactor::Game::SelectHandInBattle>(),
            Single<Interactor::Game::UseExtraLife>(),
            Single<Interactor::Game::DetectPlayerLivesLocally>(),
            Single<Interactor::Game::RecoverRejoinGameDataLocally>(),
            Instance<Entity::AudioGameConfig>(audioGameConfig.get(), "GameInstaller"),
            Instance<Interactor::Game::IShowTension>(tension, "GameInstaller"),
            Instance<Interactor::Game::IShowStatus>(statusBar, "GameInstaller"),
        };
    }
};

}  // namespace Korvane::Delivery::Installers
