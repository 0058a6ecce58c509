/*
 * Turns bridge messages into telemetry: OnMessage unpacks the argument by its exact type, and
 * OnResponse filters the exchange and sends one correlation event through reportEvent. Inject has
 * to run first, because without a reporter answers are dropped silently. Addresses and bodies pass
 * through masking on the way, and bodies from token endpoints are replaced by empty text.
 */
#include "server/delivery/HandleHttpEventFromBridge.h"

#include "engine/core/Redaction.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "server/gateway/RESTUtility.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery {
namespace {

constexpr Engine::TaggedLog ClassLog{"HandleHttpEventFromBridge"};

bool EndsWith(std::string_view text, std::string_view tail) {
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

}  // namespace

void HandleHttpEventFromBridge::Inject(Engine::Resolver& resolve) {
    reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
}

bool HandleHttpEventFromBridge::IsTelemetryUri(std::string_view url) { return Gateway::RESTUtility::IsTelemetryUri(url); }

bool HandleHttpEventFromBridge::IsTokenBearingAddress(std::string_view url) {
    // The query and fragment are cut off first, then trailing slashes, so "/connect/token/?a=1" is
    // compared as "/connect/token" and matches. The comparison is case-sensitive.
    std::string_view path = url.substr(0, url.find_first_of("?#"));
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    return EndsWith(path, "/token") || EndsWith(path, "/userinfo") || EndsWith(path, "/negotiate");
}

void HandleHttpEventFromBridge::OnMessage(std::string_view message, const std::any& argument) {
    if (message == "OnRequest") {
        // The argument holds a pointer to the request, so the cast yields a pointer to that
        // pointer and both are checked.
        if (const auto* request = std::any_cast<const Engine::HttpRequest*>(&argument); request && *request) {
            OnRequest(**request);
        }
        return;
    }
    if (message != "OnResponse") return;
    const auto* bridged = std::any_cast<Gateway::HttpBridgeMessage>(&argument);
    // An argument of another type becomes an empty message, which OnResponse logs as a null
    // request instead of failing.
    OnResponse(bridged ? *bridged : Gateway::HttpBridgeMessage{});
}

void HandleHttpEventFromBridge::OnRequest(const Engine::HttpRequest&) {}

void HandleHttpEventFromBridge::OnResponse(const Gateway::HttpBridgeMessage& message) {
    if (!message.Request) {
        ClassLog.Info("request is null");
        return;
    }
    const auto& request = *message.Request;
    // Needs the request, so it follows the null check; telemetry traffic leaves before a missing
    // response could be logged.
    if (IsTelemetryUri(request.url)) return;
    if (!message.Response) {
        ClassLog.Info("response is null");
        return;
    }
    if (!reportEvent) return;
    auto first = [&](const char* name) -> std::optional<std::string> { return request.headers.Get(name); };
    std::string data = IsTokenBearingAddress(request.url) ? std::string() : Engine::Redaction::MaskSecrets(message.Response->body);
    auto duration = std::chrono::duration_cast<Entity::TimeSpan>(request.timing.end - request.timing.start);
    auto started = std::chrono::time_point_cast<Entity::TimeSpan>(request.timing.start);
    reportEvent->ReportCorrelation("HttpResponse - " + Engine::Redaction::MaskAddress(request.url),
                                   first("x-correlation-id"), first("x-parent-id"), request.timing.Summary(),
                                   Gateway::RESTUtility::GetCurrentUtcTime(), data, duration, started);
}

}  // namespace Korvane::Delivery
