/*
 * Puts a join request through three checks in order, connection, validity and joinability, and
 * stops at the first that fails with a toast of its own. Only a game that passes them all is
 * announced and made active. Setup has to run before Join, which uses the stored pointers
 * unchecked.
 */
#include "contest/interactor/JoinPublicGame.h"

#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/interactor/RebootApp.h"

namespace Korvane::Interactor::Game {

void JoinPublicGame::Inject(Engine::Resolver& resolve) {
    auto& loop = Engine::MainLoop::Current();
    Setup(resolve.Get<IShowToast>(), resolve.Get<Gateway::ICheckConnectionGateway>(), resolve.Get<RebootApp>(),
          resolve.Get<IActiveGameInfoGateway>(), loop.GetScheduler(), loop.Clock());
}

void JoinPublicGame::Setup(IShowToast& showToast, Gateway::ICheckConnectionGateway& connection, RebootApp& reboot,
                           IActiveGameInfoGateway& active, Engine::Scheduler& timers, const Engine::IClock& utc) {
    toast = &showToast;
    checkConnection = &connection;
    rebootApp = &reboot;
    activeGame = &active;
    scheduler = &timers;
    clock = &utc;
}

void JoinPublicGame::Dispose() {
    disposables.Dispose();
    life.End();
}

void JoinPublicGame::Join(const std::optional<Entity::GameInfoEntity>& game) {
    if (!checkConnection->IsInternetConnectionAllowedIfNotShowPopUp(nullptr)) {
        toast->ShowWithIcon(false, Entity::ToastIcon::wifi, std::string("No internet connection"));
        return;
    }
    // This check comes before the dereference of game further down, which relies on it.
    if (!Gateway::GameEntityOperations::IsValid(game)) {
        toast->ShowServerError(std::string("Game not available"));
        return;
    }
    if (!Gateway::GameEntityOperations::IsJoinable(game, *clock)) {
        toast->Show(false, std::string(AlreadyBegunMessage));
        // The delay lets the toast appear before the reboot, and keeping the timer in disposables
        // ties a pending reboot to Dispose.
        disposables.Add(scheduler->After(RebootDelaySeconds, life.Guard([this] { rebootApp->Reboot(); })));
        return;
    }
    // Listeners are notified before SetActiveGame is called, so they should use the game they are
    // given and not read the active one.
    onJoined.OnNext(*game);
    activeGame->SetActiveGame(game);
}

}  // namespace Korvane::Interactor::Game
