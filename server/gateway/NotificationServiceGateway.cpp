/*
 * Connects to the notification hub at sign-in and sorts its messages into typed signals. OnMessage
 * decodes the text, applies the contest filter, raises the signal for the type and then reports
 * the message. The filter is one shared id, set and cleared by the two filtering methods, and it
 * affects the next message that arrives. Setup has to run before Initialize, which uses the stored
 * pointers.
 */
#include "server/gateway/NotificationServiceGateway.h"

#include "engine/core/TaggedLog.h"
#include "server/entity/HubRecordsCodec.h"
#include "server/gateway/MicroService.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway::Communication::MicroServices {

using Entity::Telemetry::TelemetryEventType;

namespace {

constexpr Engine::TaggedLog ClassLog{"NotificationServiceGateway"};

}  // namespace

NotificationServiceGateway::NotificationServiceGateway() : BaseServiceGateway(std::string(MicroService::Notification), std::string(MicroService::NotificationHub)) {}

void NotificationServiceGateway::Inject(Engine::Resolver& resolve) {
    // The base class fetches its own dependencies separately from the ones this class adds.
    InjectBase(resolve);
    Setup(resolve.Get<Interactor::LoginUser>(), resolve.Get<Interactor::DetectApplicationEvents>(),
          resolve.Get<Interactor::Tracking::IReportEvent>());
}

void NotificationServiceGateway::Setup(Interactor::LoginUser& login, Interactor::DetectApplicationEvents& detect,
                                       Interactor::Tracking::IReportEvent& events) {
    loginUser = &login;
    detectApplicationEvents = &detect;
    reportEvent = &events;
}

void NotificationServiceGateway::Initialize() {
    // Connecting hangs on the login signal, so nothing is opened here; a login that happens after
    // this point starts the connection.
    disposables.Add(loginUser->OnLoggedIn().Subscribe([this] { Connect(); }));
    // The notification hub stays open when the app quits; only the state is written down.
    disposables.Add(detectApplicationEvents->OnAppGWillQuit().Subscribe([this] {
        if (!Hub()) {
            LogInfo("Hub is null when app quits");
            return;
        }
        LogInfo("lostFocus Hub state " + std::string(HubConnectionStateName(ConnectionState())) +
                " is connected: " + (IsConnected() ? "True" : "False"));
    }));
}

void NotificationServiceGateway::StartFilteringMessages(const std::optional<Entity::GameInfoEntity>& currentGame) {
    // Without a contest the id becomes the empty one, which OnMessage treats as no filter, the
    // same as after StopFilteringMessages.
    gameIdToFilter = currentGame ? currentGame->Id() : Engine::Guid{};
    LogInfo("Will filter messages by gameId: " + gameIdToFilter.ToString());
}

void NotificationServiceGateway::StopFilteringMessages() {
    gameIdToFilter = Engine::Guid{};
    LogInfo("Message filtering stopped");
}

void NotificationServiceGateway::OnMessage(const std::string& name, const std::string& data) {
    // Other hub methods are ignored without a log line.
    if (name != NotificationMethod) return;
    std::string why;
    auto signal = HubRecordsCodec::ReadNotificationSignalData(data, &why);
    if (!signal) {
        ClassLog.Warning("Dropped a notification that could not be read: " + why);
        return;
    }
    const NotificationBodyData& body = signal->notificationBody;
    const Engine::Guid& contestId = body.ContestId();
    // With a filter set, a message for another contest stops here and is neither signalled nor
    // reported. With the empty id every contest passes.
    if (!gameIdToFilter.IsEmpty() && gameIdToFilter != contestId) {
        ClassLog.Warning("Dev: is ignoring message as is not gameId: " + gameIdToFilter.ToString() + " but is " +
                         contestId.ToString());
        return;
    }
    const std::string type = body.type.value_or("");
    if (type == "Lobby opened") {
        // The contest is passed on as an optional, so subscribers have to handle a notification
        // without one.
        lobbyOpened.OnNext(body.game);
    } else if (type == "Game starting") {
        gameStarting.OnNext(body.game);
    } else if (type == "Game started") {
        gameStarted.OnNext(body);
    } else if (type == "Prize Received") {
        // MatchServiceGateway listens to this signal and reads the finishing place from the body's
        // message.
        prizeReceived.OnNext(body);
    }
    // Also reached by types that match none of the branches, so an unknown notification still
    // shows up in telemetry. It runs after the subscribers have been called.
    reportEvent->Report(body.type, "Data", data, TelemetryEventType::Ui);
}

}  // namespace Korvane::Gateway::Communication::MicroServices
