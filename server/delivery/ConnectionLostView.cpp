/*
 * Turns hub and login events into a wifi indicator, a connection dialog or a silent reconnect.
 * Setup stores the services, Awake subscribes to their events once, and Update counts the
 * foreground seconds that decide between reconnecting silently and asking the player. Show and
 * Hide drive the indicator, and Hide also closes the dialog. After a slow connection is restored,
 * a delayed hide keeps the indicator up for a minimum time, and delayedHidePending tells the
 * connected handler to leave it alone.
 */
#include "server/delivery/ConnectionLostView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/json/Json.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/interactor/IShowDialog.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/DetectNotConnectedToHubs.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"ConnectionLostView"};
}  // namespace

using Entity::Telemetry::TelemetryEventType;

void ConnectionLostView::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Communication::MicroServices::INotificationServiceGateway>(),
          resolve.Get<Gateway::Communication::MicroServices::GameHubGateway>(), resolve.Get<Interactor::LoginUser>(),
          resolve.Get<Interactor::DetectApplicationEvents>(), resolve.Get<Interactor::IActiveGameInfoGateway>(),
          resolve.Get<Interactor::IShowDialog>(), resolve.Get<Interactor::Tracking::IReportEvent>(),
          resolve.Get<Interactor::DetectNotConnectedToHubs>(), Engine::MainLoop::Current());
}

// Keeps plain pointers and owns none of the services, so they must outlive the view. It has to run
// before Awake, the one caller of Subscribe.
void ConnectionLostView::Setup(Interactor::Communication::MicroServices::INotificationServiceGateway& notification,
                               Gateway::Communication::MicroServices::GameHubGateway& gameHub,
                               Interactor::LoginUser& login, Interactor::DetectApplicationEvents& appEvents,
                               Interactor::IActiveGameInfoGateway& active, Interactor::IShowDialog& dialog,
                               Interactor::Tracking::IReportEvent& events,
                               Interactor::DetectNotConnectedToHubs& watchdog, Engine::MainLoop& mainLoop) {
    notificationGateway = &notification;
    gameHubGateway = &gameHub;
    loginUser = &login;
    detectApplicationEvents = &appEvents;
    activeGameInfoGateway = &active;
    showDialog = &dialog;
    reportEvent = &events;
    detectNotConnectedToHubs = &watchdog;
    loop = &mainLoop;
}

double ConnectionLostView::GameClock() const { return loop->GetTime().GameTime(); }

bool ConnectionLostView::IsIndicatorShown() const {
    Engine::GameObject* indicator = noConnectionPopUp.Get();
    return indicator && indicator->ActiveSelf();
}

void ConnectionLostView::Report(const std::string& name) { reportEvent->Report(name, TelemetryEventType::Ui); }

void ConnectionLostView::Awake() {
    timeInAppForeground = 0;
    Subscribe();
}

void ConnectionLostView::Subscribe() {
    // Setup fills all the pointers together, so testing one covers the rest. Without Setup this
    // returns with `subscribed` still false.
    if (subscribed || !notificationGateway) return;
    subscribed = true;
    const Engine::Lifetime& life = Life();
    // Losing focus restarts the count, so after the app returns it measures the time since then.
    disposables.Add(detectApplicationEvents->OnAppLostFocusWhileLoggedIn().Subscribe(
        life.Guard([this](const Engine::Unit&) { timeInAppForeground = 0; })));
    disposables.Add(loginUser->OnLoggedIn().Subscribe(life.Guard([this](uint32_t) {
        // The flag is raised a second after login, so slow-connection signals during the first
        // moments of a session are ignored.
        disposables.Add(loop->GetScheduler().After(LoggedInDelaySeconds, [this] { hasBeenLoggedIn = true; },
                                                   Engine::TimeKind::Game, &Life()));
    })));
    disposables.Add(notificationGateway->OnSlowConnectionDetected().Subscribe(life.Guard([this](const Engine::Unit&) {
        if (!hasBeenLoggedIn || notificationGateway->ConnectionState() != Gateway::HubConnectionState::Connected) {
            return;
        }
        ClassLog.Info("Will show wifi icon as slow connection was detected");
        Report("Slow connection detected");
        // Restarts the minimum showing time even when the indicator is already up.
        timeWhenShown = GameClock();
        // A newer detection replaces any hide still waiting for the minimum showing time.
        CancelDelayedHide();
        if (!IsIndicatorShown()) Show();
    })));
    disposables.Add(notificationGateway->OnSlowConnectionRestored().Subscribe(life.Guard([this](const Engine::Unit&) {
        Report("Slow connection restored");
        // With the default 1.1 s and a detection at 10.0, a restore at 11.2 hides at once. A
        // restore at 10.5 schedules the hide a full 1.1 s later, at 11.6, on the same game clock.
        if (GameClock() >= timeWhenShown + minimumShowingTime) {
            ClassLog.Info("Will hide wifi icon as slow connection was restored");
            Hide();
            return;
        }
        ClassLog.Info("slowConnection restored but it wont hide, as the minimum showing time has not passed");
        CancelDelayedHide();
        delayedHidePending = true;
        minimumShowTimeStream = loop->GetScheduler().After(
            minimumShowingTime,
            [this] {
                delayedHidePending = false;
                Hide();
            },
            Engine::TimeKind::Game, &Life());
    })));
    disposables.Add(notificationGateway->OnDisconnected().Subscribe(life.Guard([this](uint32_t) {
        ClassLog.Info("OnDisconnected, timeInAppForeground:" +
                      Engine::Json::FloatText(static_cast<float>(timeInAppForeground)));
        Report("Disconnected");
        // A loss 0.6 s after the return reconnects without a dialog; at exactly 1.0 s or later the
        // player is asked. The first second after Awake counts as a return too.
        if (timeInAppForeground < ForegroundGraceSeconds) {
            ClassLog.Info("Will autoConnect");
            Report("autoConnectFromBackground");
            ConnectHubs();
            return;
        }
        OpenConnectionDialog();
    })));
    disposables.Add(detectNotConnectedToHubs->OnNoConnectionToGameHubDetected().Subscribe(
        life.Guard([this](const Engine::Unit&) { OpenConnectionDialog(); })));
    disposables.Add(notificationGateway->OnConnected().Subscribe(life.Guard([this](uint32_t) {
        // The connection that restores a slow one comes right after the restore: the indicator then keeps its
        // minimum showing time and the pending hide takes it away.
        if (delayedHidePending) {
            // Hide is skipped here, so the dialog has to be closed directly.
            showDialog->HideShownWithSpinner();
            return;
        }
        Hide();
    })));
    disposables.Add(notificationGateway->OnAlreadyConnected().Subscribe(life.Guard([this](const Engine::Unit&) {
        Hide();
        ClassLog.Info("Already connected");
        Report("Already connected");
    })));
    disposables.Add(notificationGateway->OnErrorReceived().Subscribe(life.Guard([this](const std::string&) {
        ClassLog.Info("Error received");
        Show();
    })));
    disposables.Add(notificationGateway->OnReconnected().Subscribe(life.Guard([this](const Engine::Unit&) {
        Report("Reconnected");
        Hide();
    })));
    // Show may still decline, as it does within the grace period.
    disposables.Add(notificationGateway->OnReconnecting().Subscribe(life.Guard([this](const Engine::Unit&) { Show(); })));
}

void ConnectionLostView::Start() {
    // Permanently visible on top as a transparent overlay: only the indicator and the dialog come and go.
    ViewWillAppear(nullptr);
    if (Engine::Canvas* canvas = FirstCanvas()) canvas->SetEnabled(true);
    if (Engine::Camera* camera = GetCamera()) camera->SetEnabled(true);
    if (Engine::GraphicRaycaster* raycaster = GetRaycaster()) raycaster->SetEnabled(true);
    // Puts the indicator away in case the scene has it active, so the overlay starts out empty.
    Hide();
}

void ConnectionLostView::Update() {
    // The loop is null until Setup has run.
    if (loop) timeInAppForeground += loop->GetTime().DeltaTime();
}

void ConnectionLostView::CancelDelayedHide() {
    // The flag must fall together with the timer; left true, it would make OnConnected wait for a
    // hide that never comes.
    minimumShowTimeStream.Dispose();
    delayedHidePending = false;
}

void ConnectionLostView::OnDestroy() {
    // The delayed hide is not among `disposables`, so it is cancelled separately.
    CancelDelayedHide();
    disposables.Dispose();
}

void ConnectionLostView::Show() {
    // A call within the first foreground second is dropped, not postponed: an error at 0.4 s shows
    // nothing unless another event calls Show later.
    if (timeInAppForeground < ForegroundGraceSeconds || IsIndicatorShown()) return;
    if (Engine::GameObject* indicator = noConnectionPopUp.Get()) indicator->SetActive(true);
}

// The dialog is closed even when the indicator is not shown, because OpenConnectionDialog can
// bring it up alone.
void ConnectionLostView::Hide() {
    if (IsIndicatorShown()) noConnectionPopUp.Get()->SetActive(false);
    showDialog->HideShownWithSpinner();
}

void ConnectionLostView::OpenConnectionDialog() {
    showDialog->ShowWithSpinner(FormatNetworkErrorMessage::Title, FormatNetworkErrorMessage::Format(),
                                FormatNetworkErrorMessage::Retry, Life().Guard([this] {
                                    // The retry waits 0.3 s in real time, so a paused or slowed
                                    // game clock cannot hold it up. The view's lifetime is passed
                                    // along, since the view may be destroyed during the wait.
                                    loop->GetScheduler().After(
                                        RetryWaitSeconds,
                                        [this] {
                                            ClassLog.Info("Will autoConnect not using reconnection");
                                            Report("autoConnectInForeground");
                                            ConnectHubs();
                                        },
                                        Engine::TimeKind::Real, &Life());
                                }));
}

// Shared by the silent reconnect and the dialog's retry. The notification hub is always asked to
// connect, the game hub only when there is an active game to give it an id.
void ConnectionLostView::ConnectHubs() {
    notificationGateway->Connect();
    const auto& game = activeGameInfoGateway->Game();
    if (game) gameHubGateway->Connect(game->Id().ToString(), true);
}

}  // namespace Korvane::Delivery
