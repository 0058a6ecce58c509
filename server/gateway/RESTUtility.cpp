/*
 * Turns HTTP traffic into log lines and forwards it to a tagged scene object. Install puts two
 * callbacks on the client that lead to LogRequest and LogResponse; each drops telemetry addresses
 * first, then messages the bridge, then logs with addresses and headers masked. Timestamps come
 * from one formatter, fed by the main loop's clock when a loop exists.
 */
#include "server/gateway/RESTUtility.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "engine/core/MainLoop.h"
#include "engine/core/Redaction.h"
#include "engine/core/SystemClock.h"
#include "engine/core/TaggedLog.h"
#include "engine/net/IHttpClient.h"
#include "engine/scene/SceneManager.h"
#include "server/gateway/HttpBridgeMessage.h"

namespace Korvane::Gateway {
namespace {

constexpr Engine::TaggedLog ClassLog{"RESTUtility"};

// Without a running main loop the time comes from a local system clock, which is declared outside
// the choice so that the reference stays valid until the return.
Engine::UtcTime Now(bool local) {
    auto* loop = Engine::MainLoop::CurrentOrNull();
    Engine::SystemClock system;
    const Engine::IClock& clock = loop ? loop->Clock() : static_cast<const Engine::IClock&>(system);
    return local ? clock.LocalNow() : clock.UtcNow();
}

// The digits buffer holds seven characters, so fractionDigits must lie between 0 and 7. The
// fraction is cut, not rounded: 123456 microseconds become "1234560", which gives ".123" for 3
// digits and ".1234560" for 7.
std::string Format(Engine::UtcTime time, int fractionDigits, const char* separator, const char* suffix) {
    auto micros = std::chrono::floor<std::chrono::microseconds>(time.time_since_epoch()).count();
    int64_t seconds = micros / 1000000;
    int64_t fraction = micros % 1000000;
    // Division truncates toward zero, so a time before 1970 leaves a negative remainder. For -1
    // microsecond, seconds 0 and fraction -1 become seconds -1 and fraction 999999, which is
    // 23:59:59.999999 of the day before.
    if (fraction < 0) {
        fraction += 1000000;
        --seconds;
    }
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm parts{};
    // No time zone is applied here, so a local time has to arrive already shifted, as Now(true)
    // asks of the clock.
    gmtime_r(&t, &parts);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d%s%02d:%02d:%02d", parts.tm_year + 1900, parts.tm_mon + 1,
                  parts.tm_mday, separator, parts.tm_hour, parts.tm_min, parts.tm_sec);
    std::string out = buffer;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%06lld0", static_cast<long long>(fraction));  // 7 digits
    out.append(1, '.').append(digits, static_cast<size_t>(fractionDigits));
    return out + suffix;
}

// The message is dropped when there is no scene manager or no object with the tag. The argument
// carries plain pointers to the request and response, so it owns neither of them.
void SendToBridge(std::string_view message, const std::any& argument) {
    auto* scenes = Engine::SceneManager::CurrentOrNull();
    if (!scenes) return;
    if (auto* bridge = scenes->FindWithTag(RESTUtility::BridgeTag)) bridge->SendMessage(message, argument);
}

std::string MaskedHeaders(const Engine::HttpHeaders& headers) {
    std::string out;
    for (const auto& [name, value] : Engine::Redaction::MaskHeaders(headers.Entries())) {
        if (!out.empty()) out += ", ";
        out += name + ": " + value;
    }
    return out;
}

}  // namespace

std::string RESTUtility::TelemetryUrl;

void RESTUtility::Install(Engine::IHttpClient& client) {
    client.SetHook(Engine::HttpHook{[](const Engine::HttpRequest& r) { LogRequest(r); },
                                    [](const Engine::HttpRequest& r, const Engine::HttpResponse* response) {
                                        LogResponse(r, response);
                                    }});
}

bool RESTUtility::IsTelemetryUri(std::string_view uri) {
    // The empty test matters: searching for an empty text succeeds at position 0, which would
    // class every address as telemetry and silence the whole log.
    return !TelemetryUrl.empty() && uri.find(TelemetryUrl) != std::string_view::npos;
}

void RESTUtility::LogRequest(const Engine::HttpRequest& request) {
    if (IsTelemetryUri(request.url)) return;
    // The argument is a const HttpRequest pointer, and a receiver must cast the std::any to
    // exactly that type.
    SendToBridge("OnRequest", std::any(&request));
    ClassLog.Info("Req " + std::string(request.MethodName()) + " " + Engine::Redaction::MaskAddress(request.url) +
                  " (" + request.headers.Get("x-tenant-id").value_or("") + ") " + MaskedHeaders(request.headers) +
                  " TIME:" + GetCurrentTime());
}

void RESTUtility::LogResponse(const Engine::HttpRequest& request, const Engine::HttpResponse* response) {
    if (IsTelemetryUri(request.url)) return;
    SendToBridge("OnResponse", std::any(HttpBridgeMessage{&request, response}));
    std::string address = Engine::Redaction::MaskAddress(request.url);
    std::string method(request.MethodName());
    // The request's state is looked at before the response, so the last branch can rely on a
    // response that is not null.
    if (request.state == Engine::HttpRequestState::Error) {
        ClassLog.Error("Req " + method + " Request finished with error " + address +
                       " [Most likely caused by no internet connection]");
    } else if (!response) {
        ClassLog.Warning("Res " + method + " Response is null, but request not finished with error " + address);
    } else {
        std::string line = "Res " + method + " " + address + " CODE: " + std::to_string(response->statusCode);
        if (!response->reason.empty()) line += " " + response->reason + " TIME:" + GetCurrentTime();
        std::string headers = StringifyHeaderLists(response->headers);
        ClassLog.Info(headers.empty() ? line : line + "\n" + headers);
    }
}

std::string RESTUtility::StringifyHeaderLists(const Engine::HttpHeaders& headers) {
    std::string out;
    for (const auto& [name, values] : headers.Grouped()) {
        std::string joined;
        for (const auto& v : values) {
            if (!joined.empty()) joined += ", ";
            // An Authorization value is replaced as a whole, while other values only have the
            // secrets inside them masked.
            joined += Engine::HttpHeaders::NameEquals(name, "Authorization") ? std::string(Engine::Redaction::Mask)
                                                                              : Engine::Redaction::MaskSecrets(v);
        }
        if (!out.empty()) out += "\n";
        out += name + ": " + joined;
    }
    return out;
}

std::string RESTUtility::GetCurrentTime() { return Format(Now(true), 3, " ", ""); }
std::string RESTUtility::GetCurrentUtcTime() { return Format(Now(false), 7, "T", "Z"); }

}  // namespace Korvane::Gateway
