/*
 * Turns two signals of the hub detector into telemetry reports of the network type. Deciding when
 * a hub counts as unreachable is left to the detector.
 */
#include "server/interactor/SendReportOnNoConnectionWithHubsDetected.h"

#include "server/interactor/DetectNotConnectedToHubs.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

using Entity::Telemetry::TelemetryEventType;

void SendReportOnNoConnectionWithHubsDetected::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<DetectNotConnectedToHubs>(), resolve.Get<Tracking::IReportEvent>());
}

void SendReportOnNoConnectionWithHubsDetected::Setup(DetectNotConnectedToHubs& detect, Tracking::IReportEvent& events) {
    detectNotConnectedToHubs = &detect;
    reportEvent = &events;
}

void SendReportOnNoConnectionWithHubsDetected::Initialize() {
    // Each hub has its own subscription and text, so losing both gives two reports. Nothing is
    // merged or held back here: every signal sends one report.
    disposables.Add(detectNotConnectedToHubs->OnNoConnectionToGameHubDetected().Subscribe(
        [this] { reportEvent->Report("No connection to gameHub detected", TelemetryEventType::Network); }));
    disposables.Add(detectNotConnectedToHubs->OnNoConnectionToNotificationHubDetected().Subscribe(
        [this] { reportEvent->Report("No connection to notificationHub detected", TelemetryEventType::Network); }));
}

}  // namespace Korvane::Interactor
