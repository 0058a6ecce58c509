#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/scene/ObjectRef.h"
#include "frame/delivery/views/UIView.h"

namespace Engine {
class GameObject;
class MainLoop;
}  // namespace Engine
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor {
class DetectApplicationEvents;
class DetectNotConnectedToHubs;
class IActiveGameInfoGateway;
class IShowDialog;
class LoginUser;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery {

// The always-visible overlay that shows the player how the connection stands: a wifi indicator while the
// notification hub is slow, reconnecting or failing, and the app-wide connection dialog with "Try again" when
// a hub is lost in the foreground. A notification-hub loss within the first second after the app came back is
// reconnected silently instead, together with the game hub when a contest is held.
class ConnectionLostView final : public Views::UIView {
public:
    static constexpr double ForegroundGraceSeconds = 1.0;
    static constexpr double LoggedInDelaySeconds = 1.0;
    static constexpr double RetryWaitSeconds = 0.3;

    // Editor fields.
    Engine::ObjectRef<Engine::GameObject> noConnectionPopUp;
    float minimumShowingTime = 1.1f;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Communication::MicroServices::INotificationServiceGateway& notificationGateway,
               Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway, Interactor::LoginUser& loginUser,
               Interactor::DetectApplicationEvents& detectApplicationEvents,
               Interactor::IActiveGameInfoGateway& activeGameInfoGateway, Interactor::IShowDialog& showDialog,
               Interactor::Tracking::IReportEvent& reportEvent,
               Interactor::DetectNotConnectedToHubs& detectNotConnectedToHubs, Engine::MainLoop& loop);

    bool HasBeenLoggedIn() const { return hasBeenLoggedIn; }
    double TimeInAppForeground() const { return timeInAppForeground; }
    bool IsIndicatorShown() const;

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Subscribe();
    void Show();
    void Hide();
    void OpenConnectionDialog();
    void CancelDelayedHide();
    void ConnectHubs();
    void Report(const std::string& name);
    double GameClock() const;

    Interactor::Communication::MicroServices::INotificationServiceGateway* notificationGateway = nullptr;
    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    Interactor::LoginUser* loginUser = nullptr;
    Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
    Interactor::IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    Interactor::IShowDialog* showDialog = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Interactor::DetectNotConnectedToHubs* detectNotConnectedToHubs = nullptr;
    Engine::MainLoop* loop = nullptr;

    double timeInAppForeground = 0;
    double timeWhenShown = 0;
    bool hasBeenLoggedIn = false;
    bool subscribed = false;
    bool delayedHidePending = false;
    Engine::Subscription minimumShowTimeStream;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Delivery
