/*
 * Takes a user report from creation through the form to upload, and offers server switches and a
 * simulated connection loss. CreateUserReport asks the client for a report, SubmitUserReport signs
 * and sends it, and CancelUserReport discards it. These methods change only flags and the current
 * report; State derives the stage from them, and Update applies it to the controls every frame.
 * Callbacks are guarded by the panel's lifetime, and a creation number rejects reports that were
 * dropped while being made.
 */
#include "telemetry/delivery/UserReportPanel.h"

#include <cmath>

#include "engine/core/Base64.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/media/ImageCodec.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/window/Keyboard.h"
#include "frame/interactor/ISoftReboot.h"
#include "server/entity/ServerConnectionType.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/SimulateLostInternet.h"
#include "telemetry/delivery/AppVersion.h"
#include "telemetry/interactor/UserReportSignature.h"

namespace Korvane {
namespace {
constexpr Engine::TaggedLog ClassLog{"UserReportPanel"};
}  // namespace

// Constructor and destructor are defined here because the header only forward-declares
// EventSystem, and the unique_ptr that owns one needs the full type to delete it.
UserReportPanel::UserReportPanel() = default;
UserReportPanel::~UserReportPanel() = default;

void UserReportPanel::Inject(Engine::Resolver& resolve) {
    // Each service is looked up with TryGet and may be null, so every use in the panel checks its
    // pointer first.
    Setup(resolve.TryGet<Gateway::IUserGateway>(), resolve.TryGet<Interactor::DetectApplicationEvents>(),
          resolve.TryGet<Interactor::ApplicationSettings>(), resolve.TryGet<Interactor::ISoftReboot>(),
          resolve.TryGet<Gateway::ApiCaller>(), resolve.TryGet<Interactor::SimulateLostInternet>(),
          resolve.TryGet<Engine::IPreferences>(), resolve.TryGet<Interactor::Tracking::IUserReportClient>());
}

void UserReportPanel::Setup(Gateway::IUserGateway* user, Interactor::DetectApplicationEvents* events,
                            const Interactor::ApplicationSettings* settings, Interactor::ISoftReboot* reboot,
                            Gateway::ApiCaller* api, Interactor::SimulateLostInternet* simulate,
                            Engine::IPreferences* prefs, Interactor::Tracking::IUserReportClient* reportClient) {
    userGateway = user;
    detectApplicationEvents = events;
    applicationSettings = settings;
    rebootApp = reboot;
    apiCaller = api;
    simulateLostInternet = simulate;
    preferences = prefs;
    client = reportClient;
}

void UserReportPanel::Start() {
    if (UserReportButton) UserReportButton->Object().SetActive(false);
    if (simulateNoConnectionToggle) simulateNoConnectionToggle->Object().SetActive(false);
    if (switchServerBlocker) switchServerBlocker->SetActive(false);
    ActivateSwitchServerButtons(true);

    const bool simulating = preferences && preferences->GetInt(SimulateNoConnectionKey, 0) == 1;
    if (simulateNoConnectionToggle) {
        // Set without notifying, since the change handler would write the preference back.
        simulateNoConnectionToggle->SetIsOnWithoutNotify(simulating);
        toggleSubscription = simulateNoConnectionToggle->OnValueChanged().Subscribe(
            life.Guard([this](bool isOn) { OnClickSimulateNoConnectionToggle(isOn); }));
    }
    // Applied directly because the toggle was set silently; this also restores the stored choice
    // when the layout has no toggle.
    SetSimulation(simulating);

    // An event system is created only when none is current, and the panel owns it.
    if (!Engine::EventSystem::CurrentOrNull()) ownEventSystem = std::make_unique<Engine::EventSystem>();

    if (client) {
        client->Configure(GetConfiguration());
        client->Ping();
    }
}

void UserReportPanel::OnDestroy() {
    // Ending the lifetime first stops guarded callbacks, such as a late upload answer, from
    // reaching a destroyed panel.
    life.End();
    toggleSubscription.Dispose();
    errorTimer.Dispose();
}

// A finished report takes precedence over one being made. In silent mode a finished report gives
// Idle even during the upload, so neither the form nor the progress popup opens.
UserReportPanelState UserReportPanel::State() const {
    if (currentUserReport) {
        if (IsInSilentMode) return UserReportPanelState::Idle;
        return isSubmitting ? UserReportPanelState::SubmittingForm : UserReportPanelState::ShowingForm;
    }
    return isCreatingUserReport ? UserReportPanelState::CreatingUserReport : UserReportPanelState::Idle;
}

void UserReportPanel::Update() {
    // Both modifiers must be held, but B must go down in this frame, so holding the keys does not
    // start a report every frame.
    if (IsHotkeyEnabled && Engine::Keyboard::IsHeld(Engine::Key::LeftShift) &&
        Engine::Keyboard::IsHeld(Engine::Key::LeftAlt) && Engine::Keyboard::WentDown(Engine::Key::B)) {
        CreateUserReport();
    }
    if (client) {
        // Passed on every frame, so flags changed at run time take effect without configuring the
        // client again.
        client->SetSelfReporting(IsSelfReporting);
        client->SetSendEventsToAnalytics(SendEventsToAnalytics);
    }
    const auto state = State();
    if (UserReportButton) UserReportButton->SetInteractable(state == UserReportPanelState::Idle);
    if (UserReportForm) UserReportForm->SetEnabled(state == UserReportPanelState::ShowingForm);
    if (SubmittingPopup) SubmittingPopup->SetEnabled(state == UserReportPanelState::SubmittingForm);
    if (ErrorPopup) ErrorPopup->SetEnabled(isShowingError);
    if (client) client->Update();
}

Interactor::Tracking::IUserReportClient::Configuration UserReportPanel::GetConfiguration() const {
    Interactor::Tracking::IUserReportClient::Configuration c;
    c.framesPerMeasure = 60;
    c.maximumEventCount = 100;
    c.maximumMeasureCount = 300;
    c.maximumScreenshotCount = 10;
    // Without settings, the address and project keep the defaults of Configuration.
    if (applicationSettings) {
        c.serviceUrl = applicationSettings->userReportUrl;
        c.projectIdentifier = applicationSettings->userReportProject;
    }
    // The desktop has no separate asynchronous platform: both kinds run the same library.
    c.asynchronous = platformKind == 1;
    return c;
}

void UserReportPanel::CreateUserReport() {
    // One report is made at a time. Returning before StartIgnoreLostFocus matters, because only
    // ClearForm ends that state and a refused call would never lead there.
    if (isCreatingUserReport || !client) return;
    if (detectApplicationEvents) detectApplicationEvents->StartIgnoreLostFocus();
    isCreatingUserReport = true;
    client->TakeScreenshot(2048, 2048);
    client->TakeScreenshot(512, 512);
    // Each request remembers its own number. If request 1 is running and the connection switch
    // raises creation to 2, its report arrives with 1 and is dropped, while the next request gets
    // 3.
    const uint64_t mine = ++creation;
    client->CreateUserReport(life.Guard([this, mine](Entity::UserReports::UserReport report) {
        if (mine != creation) return;  // dropped while it was being made
        if (report.projectIdentifier.empty()) ClassLog.Warning("The user report has no project identifier");
        const std::string platform = report.GetMetadata("Platform").value_or("Unknown");
        const std::string version = report.GetMetadata("Version").value_or("0.0");
        // Joins both values into one dimension; if neither is present, it reads "Unknown.0.0".
        report.AddDimension("Platform.Version", platform + "." + version);
        currentUserReport = std::move(report);
        isCreatingUserReport = false;
        SetThumbnail(*currentUserReport);
        // Runs after currentUserReport is set, as SubmitUserReport returns at once without a
        // report.
        if (IsInSilentMode) SubmitUserReport();
    }));
}

std::string UserReportPanel::SignatureText() const {
    return Interactor::Tracking::UserReportSignature::Text(userGateway);
}

void UserReportPanel::SubmitUserReport() {
    // A second press during an upload is ignored, so a report is not sent twice.
    if (isSubmitting || !currentUserReport || !client) return;
    isSubmitting = true;
    // The text is read before ClearForm empties the input below.
    const std::string description = DescriptionInput ? DescriptionInput->GetText() : std::string();
    const std::string signed_ = description + SignatureText();
    if (SummaryInput) currentUserReport->summary = signed_;
    if (CategoryDropdown) {
        const auto& options = CategoryDropdown->Options();
        const int index = CategoryDropdown->Value();
        // An index outside the list, such as -1, gives an empty category instead of reading past
        // the options.
        const std::string category =
            index >= 0 && index < static_cast<int>(options.size()) ? options[static_cast<size_t>(index)].text : "";
        currentUserReport->AddDimension("Category", category);
        currentUserReport->AddField("Category", category);
    }
    if (DescriptionInput) currentUserReport->AddField("Description", signed_ + " v" + AppVersion::Text());
    ClearForm();
    RaiseUserReportSubmitting();
    if (ProgressText) ProgressText->SetText("0%");
    // The client is given a copy, so a completion callback that runs inside the call can reset
    // currentUserReport without touching the report being sent.
    const auto report = *currentUserReport;
    client->SendUserReport(
        report,
        life.Guard([this](double progress) {
            // Progress is a fraction: 0.456 becomes 45.6 and is shown as "46%".
            if (ProgressText) ProgressText->SetText(std::to_string(static_cast<int>(std::lround(progress * 100))) + "%");
        }),
        life.Guard([this](bool success) {
            if (!success) {
                isShowingError = true;
                // A timer left from an earlier failure would otherwise hide the new error too
                // early. Without a main loop no timer is set, and the error stays until ClearError
                // is called.
                errorTimer.Dispose();
                if (auto* loop = Engine::MainLoop::CurrentOrNull()) {
                    errorTimer = loop->GetScheduler().After(ErrorSeconds, life.Guard([this] { ClearError(); }),
                                                            Engine::TimeKind::Real, &life);
                }
            }
            // The report is dropped after a failure too, and the form is already empty, so trying
            // again means creating a new report.
            currentUserReport.reset();
            isSubmitting = false;
        }));
}

void UserReportPanel::CancelUserReport() {
    currentUserReport.reset();
    ClearForm();
}

void UserReportPanel::ClearForm() {
    if (SummaryInput) SummaryInput->SetText("");
    if (DescriptionInput) DescriptionInput->SetText("");
    // Ends what CreateUserReport began. Submitting and cancelling both pass through here, so the
    // focus handling is restored on either path.
    if (detectApplicationEvents) detectApplicationEvents->EndIgnoreFocus();
}

void UserReportPanel::SetThumbnail(const Entity::UserReports::UserReport& report) {
    // A missing thumbnail, bad Base64 or an undecodable image leaves the viewer's current texture
    // in place.
    if (!ThumbnailViewer || !report.thumbnail) return;
    auto bytes = Engine::Base64::Decode(report.thumbnail->dataBase64);
    if (!bytes) return;
    auto image = Engine::ImageCodec::DecodePng(*bytes);
    if (!image) return;
    ThumbnailViewer->SetTexture(image.texture);
    auto* fitter = ThumbnailViewer->GetComponent<Engine::AspectRatioFitter>();
    if (!fitter) fitter = &ThumbnailViewer->Object().AddComponent<Engine::AspectRatioFitter>();
    fitter->SetAspectMode(Engine::AspectRatioFitter::Mode::FitInParent);
    // A 512 by 256 image gives 2.0; the lower bound of 1 avoids dividing by a zero height.
    fitter->SetAspectRatio(float(image.texture->Width()) / float(std::max(1, image.texture->Height())));
}

void UserReportPanel::ClearError() {
    isShowingError = false;
    errorTimer.Dispose();
}

void UserReportPanel::RaiseUserReportSubmitting() { userReportSubmitting.OnNext(Engine::Unit{}); }

// The choice is stored and the refresh token reset before the reboot, so both are done by the time
// the restart begins.
void UserReportPanel::SwitchServer(int connectionType) {
    if (applicationSettings && preferences) {
        applicationSettings->SetCurrentConnectionType(static_cast<Entity::ServerConnectionType>(connectionType),
                                                      *preferences);
    }
    if (apiCaller) apiCaller->ResetRefreshToken();
    if (rebootApp) rebootApp->Reboot();
}

// These numbers are cast straight to ServerConnectionType and must match its values.
void UserReportPanel::SwitchToDevServer() { SwitchServer(0); }
void UserReportPanel::SwitchToTestServer() { SwitchServer(1); }
void UserReportPanel::SwitchToStgServer() { SwitchServer(2); }
void UserReportPanel::SwitchToProdServer() { SwitchServer(3); }

void UserReportPanel::ToggleTools() {
    // The menu's own active state is the only record of open or closed; without a menu, every call
    // counts as opening.
    const bool open = !(toolsMenu && toolsMenu->ActiveSelf());
    if (toolsMenu) toolsMenu->SetActive(open);
    if (UserReportButton) UserReportButton->Object().SetActive(open);
    if (simulateNoConnectionToggle) simulateNoConnectionToggle->Object().SetActive(open);
    if (open) ActivateSwitchServerButtons(true);
}

void UserReportPanel::ActivateSwitchServerButtons(bool isActive) {
    for (auto* button : switchServerButtons) {
        if (button) button->SetActive(isActive);
    }
}

void UserReportPanel::SetSimulation(bool isOn) {
    if (!simulateLostInternet) return;
    if (isOn) {
        simulateLostInternet->StartSimulatingNoConnection();
    } else {
        simulateLostInternet->StopSimulatingNoConnection();
    }
}

void UserReportPanel::OnClickSimulateNoConnectionToggle(bool isOn) {
    SetSimulation(isOn);
    if (preferences) preferences->SetInt(SimulateNoConnectionKey, isOn ? 1 : 0);
    if (isCreatingUserReport) {
        // The report being made would show the state before the switch: it is dropped on arrival.
        ++creation;
        // Cleared here because the dropped report's callback returns before doing so; otherwise
        // CreateUserReport would refuse every later request.
        isCreatingUserReport = false;
        CancelUserReport();
    }
}

}  // namespace Korvane
