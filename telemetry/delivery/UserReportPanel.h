#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "telemetry/delivery/UserReportPanelState.h"
#include "telemetry/entity/UserReport.h"
#include "telemetry/interactor/IUserReportClient.h"

namespace Engine {
class Canvas;
class Dropdown;
class EventSystem;
class GameObject;
class IPreferences;
class InputField;
class RawImage;
class Selectable;
class Text;
class Toggle;
}  // namespace Engine
namespace Korvane::Gateway {
class ApiCaller;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class ApplicationSettings;
class DetectApplicationEvents;
class ISoftReboot;
class SimulateLostInternet;
}  // namespace Korvane::Interactor

namespace Korvane {

// The testers' report form and controls: a report of the screen with the player's name and build, server
// switches that store the chosen server and reboot, and the lost-connection switch. The controls and flags are
// layout data; its canvas stays off until the hidden switch of the settings page reveals the tools.
class UserReportPanel : public Engine::Component {
public:
    static constexpr const char* SimulateNoConnectionKey = "testTools.SimulateNoConnection";
    static constexpr double ErrorSeconds = 10;

    // Controls (layout data).
    Engine::GameObject* switchServerBlocker = nullptr;
    std::vector<Engine::GameObject*> switchServerButtons;
    Engine::Toggle* simulateNoConnectionToggle = nullptr;
    Engine::Dropdown* CategoryDropdown = nullptr;
    Engine::InputField* DescriptionInput = nullptr;
    Engine::InputField* SummaryInput = nullptr;
    Engine::RawImage* ThumbnailViewer = nullptr;
    Engine::Text* ProgressText = nullptr;
    Engine::Selectable* UserReportButton = nullptr;
    Engine::Canvas* UserReportForm = nullptr;
    Engine::Canvas* SubmittingPopup = nullptr;
    Engine::Canvas* ErrorPopup = nullptr;
    // The overlay's "Tools" button (the settings switch hands it the input) and what it opens.
    Engine::Selectable* toolsButton = nullptr;
    Engine::GameObject* toolsMenu = nullptr;
    // Flags (layout data).
    bool IsHotkeyEnabled = false;
    bool IsInSilentMode = false;
    bool IsSelfReporting = false;
    bool SendEventsToAnalytics = true;
    int platformKind = 0;  // 0 default, 1 asynchronous

    UserReportPanel();
    ~UserReportPanel() override;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IUserGateway* userGateway, Interactor::DetectApplicationEvents* detectApplicationEvents,
               const Interactor::ApplicationSettings* applicationSettings, Interactor::ISoftReboot* rebootApp,
               Gateway::ApiCaller* apiCaller, Interactor::SimulateLostInternet* simulateLostInternet,
               Engine::IPreferences* preferences, Interactor::Tracking::IUserReportClient* client);
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    UserReportPanelState State() const;
    const std::optional<Entity::UserReports::UserReport>& CurrentUserReport() const { return currentUserReport; }
    bool IsSubmitting() const { return isSubmitting; }
    bool IsShowingError() const { return isShowingError; }

    void CreateUserReport();
    void SubmitUserReport();
    void CancelUserReport();
    void ClearForm();
    void SetThumbnail(const Entity::UserReports::UserReport& report);
    Interactor::Tracking::IUserReportClient::Configuration GetConfiguration() const;
    void ClearError();
    // Runs before each upload.
    virtual void RaiseUserReportSubmitting();
    const Engine::Observable<Engine::Unit>& UserReportSubmitting() const { return userReportSubmitting; }

    void SwitchToDevServer();
    void SwitchToTestServer();
    void SwitchToStgServer();
    void SwitchToProdServer();
    void ActivateSwitchServerButtons(bool isActive);
    void OnClickSimulateNoConnectionToggle(bool isOn);

    // Opens or closes the tools menu (report button, lost-connection switch, server buttons).
    void ToggleTools();
    const Engine::Lifetime& Life() const { return life; }

    // The text the form adds after the description: " - [<display name>] b<build>".
    std::string SignatureText() const;

private:
    void SwitchServer(int connectionType);
    void SetSimulation(bool isOn);

    Gateway::IUserGateway* userGateway = nullptr;
    Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
    const Interactor::ApplicationSettings* applicationSettings = nullptr;
    Interactor::ISoftReboot* rebootApp = nullptr;
    Gateway::ApiCaller* apiCaller = nullptr;
    Interactor::SimulateLostInternet* simulateLostInternet = nullptr;
    Engine::IPreferences* preferences = nullptr;
    Interactor::Tracking::IUserReportClient* client = nullptr;

    std::optional<Entity::UserReports::UserReport> currentUserReport;
    bool isCreatingUserReport = false;
    bool isSubmitting = false;
    bool isShowingError = false;
    uint64_t creation = 0;  // a report that arrives for an older creation is dropped
    std::unique_ptr<Engine::EventSystem> ownEventSystem;
    Engine::Subject<Engine::Unit> userReportSubmitting;
    Engine::Subscription toggleSubscription;
    Engine::Subscription errorTimer;
    Engine::Lifetime life;
};

}  // namespace Korvane
