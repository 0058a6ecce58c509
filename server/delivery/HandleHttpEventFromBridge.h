#pragma once
#include <string>
#include <string_view>

#include "engine/scene/Component.h"
#include "server/gateway/HttpBridgeMessage.h"
#include "server/gateway/RESTUtility.h"

namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery {

// On the HTTP event bridge object (tagged "HttpEventBridge"): reports every HTTP answer of the app to
// telemetry as a correlation event, with the address masked and without any body that carries tokens.
class HandleHttpEventFromBridge final : public Engine::Component {
public:
    void Inject(Engine::Resolver& resolve) override;
    // Takes the bridge messages "OnRequest" (an HttpRequest pointer) and "OnResponse" (an HttpBridgeMessage).
    void OnMessage(std::string_view message, const std::any& argument) override;
    // Reports nothing: only answers are reported.
    void OnRequest(const Engine::HttpRequest& request);
    // Reports the answer as a correlation event (none for telemetry traffic or a missing request or response).
    void OnResponse(const Gateway::HttpBridgeMessage& message);

    Interactor::Tracking::IReportEvent* reportEvent = nullptr;

    // How much of a reply body the event carries (masked): enough to read an answer, bounded so that a large
    // answer costs the main thread little.
    static constexpr size_t MaxReportedBodyBytes = 32 * 1024;

    // The reply bodies that never travel in the event: the token and user-info replies of the identity
    // server and a hub's negotiation reply.
    static bool IsTokenBearingAddress(std::string_view url);
    static bool IsTelemetryUri(std::string_view url);
    // The telemetry ingestion service's track address: the hook's own, so that both leave out the same traffic.
    static inline std::string& TelemetryUrl = Gateway::RESTUtility::TelemetryUrl;
};

}  // namespace Korvane::Delivery
