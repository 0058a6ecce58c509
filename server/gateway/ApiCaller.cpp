#include "server/gateway/ApiCaller.h"

#include <chrono>
#include <limits>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "engine/json/Guid.h"
#include "engine/json/Json.h"
#include "engine/net/IHttpClient.h"
#include "engine/prefs/IPreferences.h"
#include "server/gateway/UrlText.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/RebootApp.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {
namespace {

using Entity::Telemetry::TelemetryEventType;

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

std::string CodeAndReason(const Engine::HttpResponse& response) {
    return std::to_string(response.statusCode) + " " + response.reason;
}

}  // namespace

void ApiCaller::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::ApplicationSettings>(), resolve.Get<Interactor::RebootApp>(),
          resolve.Get<Interactor::Tracking::IReportEvent>(), resolve.Get<Engine::IPreferences>(),
          resolve.Get<Engine::IHttpClient>());
}

void ApiCaller::Setup(const Interactor::ApplicationSettings& s, Interactor::RebootApp& reboot,
                      Interactor::Tracking::IReportEvent& events, Engine::IPreferences& prefs,
                      Engine::IHttpClient& client) {
    settings = &s;
    rebootApp = &reboot;
    reportEvent = &events;
    preferences = &prefs;
    http = &client;
}

// ---- Addresses ----

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path) const {
    if (microService.empty()) throw std::invalid_argument("MicroService is empty");
    std::string uri = ReplaceAll(settings->EndPointsUrl().Api, "{DOMAIN}", settings->GetCurrentDomain());
    uri = ReplaceAll(std::move(uri), "{SERVICE-NAME}", microService);
    uri += path;
    if (!UrlText::IsAbsoluteHttp(uri)) throw std::invalid_argument("Invalid URI: the service address is not absolute");
    return uri;
}

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path,
                                                   const QueryParameters& parameters) const {
    return AddParametersToQuery(GetUriByMicroServiceAndPath(microService, path), parameters);
}

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view path) const {
    return GetUrlWithCurrentDomain(settings->EndPointsUrl().Api) + std::string(path);
}

std::string ApiCaller::GetUriByMicroServiceHub(std::string_view microServiceName, std::string_view hubName,
                                               const QueryParameters& parameters) const {
    if (microServiceName.empty()) throw std::invalid_argument("MicroService is empty");
    std::string uri = ReplaceAll(settings->EndPointsUrl().Hub, "{DOMAIN}", settings->GetCurrentDomain());
    uri = ReplaceAll(std::move(uri), "{SERVICE-NAME}", microServiceName);
    uri = ReplaceAll(std::move(uri), "{HUB-NAME}", hubName);
    // The tenant comes from a contest the server sent: encoded so that it stays one part of the address.
    uri = ReplaceAll(std::move(uri), "{TENANT-ID}", UrlText::PathSegment(currentTenantId));
    return AddParametersToQuery(uri, parameters);
}

std::string ApiCaller::GetIdentityServerUrl() const { return GetUrlWithCurrentDomain(settings->EndPointsUrl().IdentityServer); }

std::string ApiCaller::GetUrlWithCurrentDomain(std::string_view url) const {
    return ReplaceAll(std::string(url), "{DOMAIN}", settings->GetCurrentDomain());
}

std::string ApiCaller::AddParametersToQuery(std::string_view uri, const QueryParameters& parameters) {
    std::string out(uri);
    for (const auto& [name, value] : parameters) out = AddQuery(out, name, value);
    return out;
}

std::string ApiCaller::AddQuery(std::string_view uri, std::string_view name, std::string_view value) {
    auto parts = UrlText::Split(uri);
    auto query = UrlText::ParseQuery(parts.query);
    std::erase_if(query, [&](const auto& entry) { return entry.first && *entry.first == name; });
    query.push_back({std::string(name), {std::string(value)}});
    std::string written = UrlText::WriteQuery(query);
    std::string out = parts.base;
    if (!written.empty()) out += "?" + written;
    return out + parts.fragment;
}

// ---- Headers ----

void ApiCaller::AddDefaultHeadersToRequest(Engine::HttpRequest& request, bool usePublicTenant) const {
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("x-tenant-id", usePublicTenant ? settings->PublicTenantId() : currentTenantId);
    request.headers.Add("Authorization", BearerToken());
    AddDefaultCorrelationId(request);
}

void ApiCaller::AddDefaultHeadersToRequestUnauthorized(Engine::HttpRequest& request) const {
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("x-tenant-id", settings->PublicTenantId());
    AddDefaultCorrelationId(request);
}

void ApiCaller::AddDefaultCorrelationId(Engine::HttpRequest& request) {
    AddCorrelationHeadersToRequest(request, Engine::CorrelationId::New(), Engine::CorrelationId::New());
}

void ApiCaller::AddCorrelationHeadersToRequest(Engine::HttpRequest& request, std::string_view correlationId,
                                               std::string_view parentId) {
    request.headers.Set("x-correlation-id", correlationId);
    request.headers.Set("x-parent-id", parentId);
}

std::string ApiCaller::BearerToken() const {
    std::string token = AccessToken();
    if (token.empty()) Engine::Log::Error("Trying to use AccessToken when is null or empty");
    return "Bearer " + token;
}

// ---- Tenant ----

void ApiCaller::SetCurrentTenantId(const std::string& tenantId) {
    if (tenantId.empty()) {
        Engine::Log::Warning("Setting TenantId to empty");
    } else {
        Engine::Log::Info("Setting TenantId to " + tenantId);
    }
    currentTenantId = tenantId;
    onSetCurrentTenantId.OnNext(tenantId);
}

// ---- Token store ----

std::string ApiCaller::AccessToken() const { return preferences->GetString(AccessTokenKey, ""); }
std::string ApiCaller::RefreshToken() const { return preferences->GetString(RefreshTokenKey, ""); }
int64_t ApiCaller::AccessTokenExpireEpoch() const { return preferences->GetInt(AccessTokenExpireTimeKey, 0); }

void ApiCaller::SetAccessToken(std::string_view token) {
    preferences->SetString(AccessTokenKey, token);
    preferences->Save();
    Engine::Log::Info(token.empty() ? "AccessToken set (empty)" : "AccessToken set");
}

void ApiCaller::SaveRefreshToken(std::string_view refreshToken) {
    preferences->SetString(RefreshTokenKey, refreshToken);
    preferences->Save();
    Engine::Log::Info(refreshToken.empty() ? "RefreshToken saved (empty)" : "RefreshToken saved");
}

void ApiCaller::SetAccessTokenExpireEpoch(int64_t epochSeconds) {
    preferences->SetInt(AccessTokenExpireTimeKey, epochSeconds);
    preferences->Save();
    Engine::Log::Info("AccessTokenExpireTime set to " + std::to_string(epochSeconds));
}

void ApiCaller::SetAccessTokenExpireTime(int64_t responseExpiresIn) {
    // Kept in 64 bits so that expiries after 2038 stay valid; a huge lifetime saturates instead of wrapping.
    int64_t now = NowEpochSeconds();
    int64_t expiry = responseExpiresIn > 0 && now > std::numeric_limits<int64_t>::max() - responseExpiresIn
                         ? std::numeric_limits<int64_t>::max()
                         : now + responseExpiresIn;
    SetAccessTokenExpireEpoch(expiry);
}

void ApiCaller::ResetRefreshToken() { SaveRefreshToken(""); }

bool ApiCaller::IsAccessTokenStillValid() const {
    if (AccessToken().empty()) return false;
    int64_t expiry = AccessTokenExpireEpoch();
    if (expiry < 1) return false;
    return NowEpochSeconds() < expiry;
}

int64_t ApiCaller::NowEpochSeconds() const {
    auto* loop = Engine::MainLoop::CurrentOrNull();
    auto now = loop ? loop->Clock().UtcNow() : std::chrono::system_clock::now();
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

// ---- Refresh grant ----

void ApiCaller::GetNewToken(std::function<void()> onSuccess, ErrorCallback onError) {
    std::string refreshToken = RefreshToken();
    if (refreshToken.empty()) ReportNetwork("E214", "refreshToken", "empty");
    if (IsAccessTokenStillValid()) {
        Engine::Log::Info("Using previous accessToken as is still valid");
        reportEvent->Report("onLoggedInByAccessToken", TelemetryEventType::Network);
        if (onSuccess) onSuccess();
        return;
    }
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = GetTokenUrl();
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("x-tenant-id", currentTenantId);
    const auto& ids = settings->GetIdentityServerIds();
    request.AddField("client_id", ids.client_id);
    request.AddField("client_secret", ids.client_secret);
    request.AddField("scope", ids.scope);
    request.AddField("response_type", "code id_token");
    request.AddField("grant_type", "refresh_token");
    request.AddField("refresh_token", refreshToken);
    AddDefaultCorrelationId(request);
    http->Send(std::move(request),
               life.Guard([this, onSuccess = std::move(onSuccess), onError = std::move(onError)](
                              const Engine::HttpRequest&, const Engine::HttpResponse* response) {
                   HandleRefreshAnswer(response, onSuccess, onError);
               }));
}

void ApiCaller::HandleRefreshAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                                    const ErrorCallback& onError) {
    auto fail = [&](const std::optional<std::string>& text) {
        if (onError) onError(text);
    };
    if (!response) {
        fail(std::nullopt);
        return;
    }
    const int code = response->statusCode;
    if (code == 400) {
        SaveRefreshToken("");
        Engine::Log::Error(CodeAndReason(*response) + " - the refresh token was refused as invalid and deleted");
        ReportNetwork("E297", "statusCode", "400");
        fail(response->reason);
        return;
    }
    if (code == 401) {
        ReportNetwork("E294", "statusCode", "401");
        if (auto object = Engine::Json::ReadFlatTextObject(response->body)) {
            if (auto it = object->find("title"); it != object->end()) Engine::Log::Error(it->second);
        }
        fail("Your password was incorrect. Please try again.");
        return;
    }
    if (code < 300) {
        std::string error;
        auto data = ReadAutoLoginResponse(response->body, &error);
        if (!data) {
            Engine::Log::Error(error);
            fail(error);
            ReportNetwork("E295", "errorMessage", error);
            return;
        }
        SetAccessToken(data->access_token);
        SaveRefreshToken(data->refresh_token);
        SetAccessTokenExpireTime(data->expires_in);
        if (RefreshToken().empty()) {
            Engine::Log::Error("Invalid refreshToken received");
            ReportNetwork("E298", "errorMessage", "Invalid refreshToken receive");
        }
        if (AccessToken().empty()) {
            Engine::Log::Error("Invalid Access Token received");
            ReportNetwork("E299", "errorMessage", "Invalid Access Token received");
        }
        reportEvent->Report("onLoggedInByRefreshToken", TelemetryEventType::Network);
        if (onSuccess) onSuccess();
        return;
    }
    ReportNetwork("E290", "statusCode", std::to_string(code));
    Engine::Log::Error(std::to_string(code) + " " + response->reason + ".");
    fail(response->reason);
}

// ---- Answer classification ----

void ApiCaller::CheckToken(const Engine::HttpRequest&, const Engine::HttpResponse* response,
                           const std::function<void(const Engine::HttpResponse&)>& onResult,
                           const ErrorCallback& onError) {
    if (!response) {
        ReportNetwork("E281", "statusCode", "null");
        if (onError) onError(std::nullopt);
        return;
    }
    const int code = response->statusCode;
    if (code == 401) {
        Engine::Log::Info("Action token expired");
        if (onError) onError(std::string("Session expired"));
        Engine::Log::Warning("Session expired it will reboot");
        ReportNetwork("E291", "statusCode", "401");
        rebootApp->Reboot();
        return;
    }
    if (code >= 300) {
        ReportNetwork("E292", "statusCode", std::to_string(code));
        std::string message;
        if (!response->body.empty()) {
            std::string error;
            if (auto object = Engine::Json::ReadFlatTextObject(response->body, &error)) {
                if (auto it = object->find("title"); it != object->end()) message = it->second;
            } else {
                Engine::Log::Error("Error when trying to parse server error message: " + error);
            }
        }
        if (message.empty()) message = CodeAndReason(*response);
        Engine::Log::Error(message);
        ReportNetwork("E280", "error", message);
        if (onError) onError(message);
        return;
    }
    if (onResult) onResult(*response);
}

bool ApiCaller::IsNetworkError(const std::optional<std::string>& error) {
    if (!error) return true;
    if (error->empty()) return false;
    if (error->find("HTTP Response is null") != std::string::npos) return true;
    return error->find("Timeout") != std::string::npos;
}

void ApiCaller::ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value) {
    reportEvent->Report(name, parameter, value, TelemetryEventType::Network);
}

}  // namespace Korvane::Gateway
