#pragma once
#include <string>
#include <string_view>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Engine {
class IHttpClient;
}

namespace Korvane::Gateway {

// The HTTP client's hook: logs every request and answer (masked: no token, secret, form field or body) and
// hands each one to the scene object tagged "HttpEventBridge" as the messages "OnRequest" and "OnResponse".
// Telemetry traffic is left out, so that it never reports itself.
class RESTUtility {
public:
    // The telemetry ingestion service's track address.
    static std::string TelemetryUrl;
    static constexpr const char* BridgeTag = "HttpEventBridge";

    // Puts the hook on the client (the client keeps one hook; a reset removes it).
    static void Install(Engine::IHttpClient& client);

    static void LogRequest(const Engine::HttpRequest& request);
    static void LogResponse(const Engine::HttpRequest& request, const Engine::HttpResponse* response);

    static bool IsTelemetryUri(std::string_view uri);
    // The raw body as text, or the form fields as a JSON object of texts. Feeds no log line.
    static std::string GetDataFromRequest(const Engine::HttpRequest& request);
    // One line per header name: the name, ": " and its values joined by ", " (credential headers masked).
    static std::string StringifyHeaderLists(const Engine::HttpHeaders& headers);
    // The device-local time as "yyyy-MM-dd HH:mm:ss.fff".
    static std::string GetCurrentTime();
    // The current UTC time as "yyyy-MM-ddTHH:mm:ss.fffffffZ".
    static std::string GetCurrentUtcTime();

    // Text utilities other components use for their log lines; they return their first argument unchanged.
    static std::string ColoredForConsole(std::string_view message, int color) { (void)color; return std::string(message); }
    static std::string ColoredForConsole(std::string_view message, std::string_view hexColor) {
        (void)hexColor;
        return std::string(message);
    }
    static std::string FormatJson(std::string_view json) { return std::string(json); }
};

}  // namespace Korvane::Gateway
