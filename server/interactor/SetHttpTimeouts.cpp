/*
 * Prepares the shared HTTP client and switches it between the normal timeouts and very short ones.
 */
#include "server/interactor/SetHttpTimeouts.h"

#include "engine/net/IHttpClient.h"
#include "server/gateway/RESTUtility.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Interactor {

void SetHttpTimeouts::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IHttpClient>(), resolve.TryGet<ApplicationSettings>());
}

void SetHttpTimeouts::Setup(Engine::IHttpClient& client, const ApplicationSettings* s) {
    http = &client;
    settings = s;
}

void SetHttpTimeouts::Initialize() {
    // Settings are optional; without them TelemetryUrl keeps its present value. It is set before
    // Install, so the URL is in place when the hook goes in.
    if (settings) Gateway::RESTUtility::TelemetryUrl = settings->telemetryTrackUrl;
    Gateway::RESTUtility::Install(*http);
    SetDefaultTimeouts();
}

void SetHttpTimeouts::SetDefaultTimeouts() { http->SetTimeouts(requestTimeout, connectionTimeout); }

void SetHttpTimeouts::SetNoInternetSimulationTimeouts() {
    // Both limits become 0.002 s, that is 2 ms, so ordinary requests time out almost at once.
    http->SetTimeouts(noInternetSimulationTimeout, noInternetSimulationTimeout);
}

}  // namespace Korvane::Interactor
