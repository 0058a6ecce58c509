/*
 * Refuses to start a simulated connection loss in this live build and, if the flag says one is
 * running, takes it back across the HTTP client, the timeouts and two gateways. Setup stores the
 * four collaborators that stopping relies on, while starting ends at a warning and leaves the flag
 * alone.
 */
#include "server/interactor/SimulateLostInternet.h"

#include "engine/core/TaggedLog.h"
#include "engine/net/IHttpClient.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/SetHttpTimeouts.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"SimulateLostInternet"};
}  // namespace

void SimulateLostInternet::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IHttpClient>(), resolve.Get<SetHttpTimeouts>(),
          resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(),
          resolve.Get<Communication::MicroServices::INotificationServiceGateway>());
}

void SimulateLostInternet::Setup(Engine::IHttpClient& client, SetHttpTimeouts& timeouts,
                                 Gateway::Communication::MicroServices::GameHubGateway& gameHub,
                                 Communication::MicroServices::INotificationServiceGateway& notification) {
    http = &client;
    setHttpTimeouts = &timeouts;
    gameHubGateway = &gameHub;
    notificationGateway = &notification;
}

void SimulateLostInternet::StartSimulatingNoConnection() {
    if (IsLiveBuild) {
        ClassLog.Warning("Tried to simulate lost connection in live build. It will be ignored");
        return;
    }
}

void SimulateLostInternet::StopSimulatingNoConnection() {
    // Returning early keeps a stray stop from aborting HTTP requests that have nothing to do with
    // a simulation.
    if (!isSimulatingNoConnection) return;
    ClassLog.Info("Will stop simulating no connection");
    http->AbortAll();
    // Cleared before the timeouts and gateways are told, so code they call already gets false from
    // IsSimulatingNoConnection.
    isSimulatingNoConnection = false;
    setHttpTimeouts->SetDefaultTimeouts();
    notificationGateway->StopSimulateLostConnection();
    gameHubGateway->StopSimulateLostConnection();
}

}  // namespace Korvane::Interactor
