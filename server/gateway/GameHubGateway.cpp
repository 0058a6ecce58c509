/*
 * Passes the game hub's server invocations to its subscribers and to event reporting, and reacts
 * to the app regaining focus or quitting. The base class owns the connection and calls OnMessage
 * for invocations that pass its intake. Setup must run before Initialize and before the first
 * message, as both use the pointers it stores.
 */
#include "server/gateway/GameHubGateway.h"

#include "engine/core/Log.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/MicroService.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway::Communication::MicroServices {

using Entity::Telemetry::TelemetryEventType;

GameHubGateway::GameHubGateway() : BaseServiceGateway(std::string(MicroService::Gameplay), std::string(MicroService::GameHub)) {}

void GameHubGateway::Inject(Engine::Resolver& resolve) {
    InjectBase(resolve);
    Setup(resolve.Get<Interactor::DetectApplicationEvents>(), resolve.Get<Interactor::IActiveGameInfoGateway>(),
          resolve.Get<Interactor::Tracking::IReportEvent>());
}

void GameHubGateway::Setup(Interactor::DetectApplicationEvents& detect, Interactor::IActiveGameInfoGateway& active,
                           Interactor::Tracking::IReportEvent& events) {
    detectApplicationEvents = &detect;
    activeGameInfoGateway = &active;
    reportEvent = &events;
}

void GameHubGateway::Initialize() {
    // The hub client reconnects by itself; a return to the app during a contest does not start another connection.
    disposables.Add(detectApplicationEvents->OnAppGainedFocusWhileLoggedIn().Subscribe([this] {
        // The active contest is read when the event arrives, not when subscribing; the validity
        // check also guards the dereference in the log line below.
        const auto& game = activeGameInfoGateway->Game();
        if (!GameEntityOperations::IsValid(game)) return;
        LogInfo("(IGNORED) Will try to reconnect as application gained focus during a contest, gameId:" +
                game->Id().ToString());
    }));
    disposables.Add(detectApplicationEvents->OnAppGWillQuit().Subscribe([this] {
        if (!Hub()) {
            LogInfo("Hub is null when app quits");
        } else {
            LogInfo("lostFocus Hub state " + std::string(HubConnectionStateName(ConnectionState())) +
                    " is connected: " + (IsConnected() ? "True" : "False"));
        }
        // IsConnected is also true while connecting or reconnecting, so a hub still on its way up
        // is closed too; without a hub it is false and nothing is closed.
        if (IsConnected()) {
            LogInfo("Will close connection as application will quit");
            CloseConnection();
        }
    }));
}

void GameHubGateway::OnMessage(const std::string& name, const std::string& data) {
    // Subscribers get the message before it is reported. Messages dropped by
    // StartIgnoringReceivedMessages do not get here, so they are not reported either.
    messageReceived.OnNext(MessageData{name, data});
    reportEvent->Report(name, "Data", data, TelemetryEventType::Ui);
}

}  // namespace Korvane::Gateway::Communication::MicroServices
