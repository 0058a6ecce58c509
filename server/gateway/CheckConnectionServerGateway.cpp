/*
 * Turns the connect and disconnect events of the game hub and the notification hub into loss and
 * regain signals, and tells whether the device has a network. One shared flag marks a loss not yet
 * regained, and each hub has its own flag that keeps its repeated drops to one signal. A further
 * flag, set by the match gateway's events or the two finish calls, mutes hub drops once the
 * contest is over. Setup must run before Initialize, which subscribes through the pointers stored
 * there.
 */
#include "server/gateway/CheckConnectionServerGateway.h"

#include "engine/core/TaggedLog.h"
#include "engine/device/IInternetReachability.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/interactor/IShowDialog.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/INotificationServiceGateway.h"

namespace Korvane::Gateway {

using Delivery::FormatNetworkErrorMessage;

namespace {

constexpr Engine::TaggedLog ClassLog{"CheckConnectionServerGateway"};

}  // namespace

void CheckConnectionServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::GameHubGateway>(),
          resolve.Get<Interactor::Communication::MicroServices::INotificationServiceGateway>(),
          resolve.Get<Interactor::Communication::MicroServices::IMatchServiceGateway>(),
          resolve.Get<Interactor::IShowDialog>(), resolve.Get<Engine::IInternetReachability>());
}

void CheckConnectionServerGateway::Setup(Communication::MicroServices::GameHubGateway& gameHub,
                                         Interactor::Communication::MicroServices::INotificationServiceGateway& notification,
                                         Interactor::Communication::MicroServices::IMatchServiceGateway& match,
                                         Interactor::IShowDialog& dialog, const Engine::IInternetReachability& device) {
    gameHubGateway = &gameHub;
    notificationGateway = &notification;
    matchGateway = &match;
    showDialog = &dialog;
    reachability = &device;
}

bool CheckConnectionServerGateway::IsInternetConnectionAllowed() const {
    // Any state other than NotReachable counts as allowed; this reads the device's own network
    // state and does not ask whether the server answers.
    return reachability->Reachability() != Engine::NetworkReachability::NotReachable;
}

bool CheckConnectionServerGateway::IsInternetConnectionAllowedIfNotShowPopUp(std::function<void()> dialogCallback) {
    if (IsInternetConnectionAllowed()) return true;
    const bool hasCallback = static_cast<bool>(dialogCallback);
    // The caller gets false at once and the dialog takes over, with the Retry text if there is a
    // callback and Ok if not. The lambda holds its own copy of the callback, so it stays usable
    // after this call returns.
    showDialog->Show(FormatNetworkErrorMessage::Title, FormatNetworkErrorMessage::Format(),
                     hasCallback ? FormatNetworkErrorMessage::Retry : FormatNetworkErrorMessage::Ok,
                     [dialogCallback] {
                         if (dialogCallback) dialogCallback();
                     },
                     true);
    return false;
}

void CheckConnectionServerGateway::Regain() {
    // A connect with no loss before it raises nothing. Either hub can end a loss the other caused:
    // if the game hub drops and the notification hub then connects, the regain goes out.
    if (!wasDisconnectedInLastState) return;
    ClassLog.Info("Internet reconnected");
    onConnectionRegained.OnNext();
    wasDisconnectedInLastState = false;
}

// The order of these subscriptions is the order in which one event is handled: a hub's connection raises the
// regain before that hub's own loss flag is cleared.
void CheckConnectionServerGateway::Initialize() {
    disposables.Add(matchGateway->OnMatchFound().Subscribe([this] { isGameFinished = false; }));
    disposables.Add(matchGateway->OnGameEliminated().Subscribe([this] { isGameFinished = true; }));
    disposables.Add(matchGateway->OnFullPoolGameWon().Subscribe([this] { isGameFinished = true; }));

    disposables.Add(gameHubGateway->OnConnected().Subscribe([this] { Regain(); }));
    disposables.Add(notificationGateway->OnConnected().Subscribe([this] { Regain(); }));
    disposables.Add(workingFromHttp.Subscribe([this] { Regain(); }));

    disposables.Add(lostFromHttp.Subscribe([this] {
        if (wasDisconnectedInLastState) return;
        ClassLog.Info("Internet disconnected");
        onConnectionLost.OnNext();
        wasDisconnectedInLastState = true;
    }));
    disposables.Add(gameHubGateway->OnDisconnected().Subscribe([this] {
        // Tests this hub's own flag and not the shared one, so if both hubs drop during a contest,
        // onConnectionLost goes out twice, while the next connect raises a single regain.
        if (wasDisconnectedInLastStateFromGameHub || isGameFinished) return;
        ClassLog.Info("Internet disconnected from gameHub and is not because the game finished.");
        onGameHubConnectionLost.OnNext();
        wasDisconnectedInLastStateFromGameHub = true;
        // Set before onConnectionLost goes out, so its subscribers already read
        // WasDisconnectedInLastState as true.
        wasDisconnectedInLastState = true;
        onConnectionLost.OnNext();
    }));
    disposables.Add(notificationGateway->OnDisconnected().Subscribe([this] {
        if (wasDisconnectedInLastStateFromNotificationHub || isGameFinished) return;
        ClassLog.Info("Internet disconnected from notificationHub and is not because the game finished.");
        onNotificationHubConnectionLost.OnNext();
        wasDisconnectedInLastStateFromNotificationHub = true;
        wasDisconnectedInLastState = true;
        onConnectionLost.OnNext();
    }));
    disposables.Add(notificationGateway->OnConnected().Subscribe(
        [this] { wasDisconnectedInLastStateFromNotificationHub = false; }));
    disposables.Add(gameHubGateway->OnConnected().Subscribe([this] { wasDisconnectedInLastStateFromGameHub = false; }));
}

}  // namespace Korvane::Gateway
