/*
 * Checks on a repeating timer whether a signed-in player with a valid game lacks a game hub
 * connection, and signals after enough such ticks in a row. The count lives in noConnectTicksGame,
 * which a connected tick resets, so short drops stay silent. Setup must supply the scheduler
 * before Initialize starts the timer.
 */
#include "server/interactor/DetectNotConnectedToHubs.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IAccountGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"DetectNotConnectedToHubs"};
}  // namespace

void DetectNotConnectedToHubs::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(), resolve.Get<Gateway::IAccountGateway>(),
          resolve.Get<IActiveGameInfoGateway>(), Engine::MainLoop::Current().GetScheduler());
}

void DetectNotConnectedToHubs::Setup(Gateway::Communication::MicroServices::GameHubGateway& gameHub,
                                     Gateway::IAccountGateway& account, IActiveGameInfoGateway& active,
                                     Engine::Scheduler& timers) {
    gameHubGateway = &gameHub;
    accountGateway = &account;
    activeGameInfoGateway = &active;
    scheduler = &timers;
}

void DetectNotConnectedToHubs::Initialize() { disposables.Add(scheduler->Every(1.0, [this] { Tick(); })); }

void DetectNotConnectedToHubs::Tick() {
    if (!accountGateway->IsSignedIn()) return;
    // Without a sign-in or a valid game no hub is expected, so such ticks neither add to the count
    // nor reset it.
    if (!Gateway::GameEntityOperations::IsValid(activeGameInfoGateway->Game())) return;
    if (gameHubGateway->IsConnected()) {
        noConnectTicksGame = 0;
        return;
    }
    // With a limit of 3, for example, the first two ticks would return here and the third would
    // signal.
    if (++noConnectTicksGame < TicksWithoutHub) return;
    // Starting again from zero makes the signal repeat after each further full run of ticks, not
    // on every tick.
    noConnectTicksGame = 0;
    ClassLog.Info("No connection with Game Hub detected");
    noGameHub.OnNext();
}

}  // namespace Korvane::Interactor
