#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace Engine {
class IHttpClient;
class IPreferences;
}
namespace Korvane::Interactor {
class ApplicationSettings;
class RebootApp;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway {

// Failure callbacks take a text or none: none means no answer arrived (network), "" is an empty text.
using ErrorCallback = std::function<void(const std::optional<std::string>&)>;
// Query parameters in the order they are added.
using QueryParameters = std::vector<std::pair<std::string, std::string>>;

// The core every REST gateway builds on: addresses from the settings' templates, the tenant, bearer and
// correlation headers, the current tenant, the token store in the preferences with its renewal by the
// refresh-token grant, and the classification of every answer (a 401 is "Session expired" and a soft reboot).
class ApiCaller final : public Engine::Initializable {
public:
    // The refresh grant's reply.
    struct AutoLoginResponseData {
        std::string access_token;
        std::string refresh_token;
        int64_t expires_in = 0;
    };

    static constexpr const char* AccessTokenKey = "AccessToken";
    static constexpr const char* AccessTokenExpireTimeKey = "AccessTokenExpireTime";
    static constexpr const char* RefreshTokenKey = "RefreshToken";

    void Inject(Engine::Resolver& resolve);
    void Setup(const Interactor::ApplicationSettings& settings, Interactor::RebootApp& rebootApp,
               Interactor::Tracking::IReportEvent& reportEvent, Engine::IPreferences& preferences,
               Engine::IHttpClient& http);
    void Initialize() override {}

    const Engine::Observable<std::string>& OnSetCurrentTenantId() const { return onSetCurrentTenantId; }

    // Addresses. An empty service name throws std::invalid_argument("MicroService is empty"); settings without
    // a domain for the current server type throw std::logic_error("<type> has no setup!").
    std::string GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path) const;
    std::string GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path,
                                            const QueryParameters& parameters) const;
    // The Api template with only the domain filled in, then the path.
    std::string GetUriByMicroServiceAndPath(std::string_view path) const;
    std::string GetUriByMicroServiceHub(std::string_view microServiceName, std::string_view hubName,
                                        const QueryParameters& parameters) const;
    std::string GetIdentityServerUrl() const;
    std::string GetTokenUrl() const { return GetIdentityServerUrl() + "token"; }
    std::string GetUserInfoUrl() const { return GetIdentityServerUrl() + "userinfo"; }
    std::string GetUrlWithCurrentDomain(std::string_view url) const;
    static std::string AddParametersToQuery(std::string_view uri, const QueryParameters& parameters);
    // Sets one query parameter, replacing earlier values of that name; written in form style.
    static std::string AddQuery(std::string_view uri, std::string_view name, std::string_view value);

    // Header sets.
    void AddDefaultHeadersToRequest(Engine::HttpRequest& request, bool usePublicTenant) const;
    void AddDefaultHeadersToRequestUnauthorized(Engine::HttpRequest& request) const;
    static void AddDefaultCorrelationId(Engine::HttpRequest& request);
    static void AddCorrelationHeadersToRequest(Engine::HttpRequest& request, std::string_view correlationId,
                                               std::string_view parentId);
    std::string BearerToken() const;

    // The current tenant: in memory only, unset after every reboot.
    void SetCurrentTenantId(const std::string& tenantId);
    const std::string& GetCurrentTenantId() const { return currentTenantId; }

    // The token store. Values are credentials: the log says what was set, never the value.
    std::string AccessToken() const;
    std::string RefreshToken() const;
    int64_t AccessTokenExpireEpoch() const;
    void SetAccessToken(std::string_view token);
    void SaveRefreshToken(std::string_view refreshToken);
    void SetAccessTokenExpireEpoch(int64_t epochSeconds);
    // Expiry = now (whole UTC seconds since 1970) + the given seconds.
    void SetAccessTokenExpireTime(int64_t responseExpiresIn);
    void ResetRefreshToken();
    bool IsAccessTokenStillValid() const;

    // Reuses a still valid access token, else renews it with the refresh-token grant.
    void GetNewToken(std::function<void()> onSuccess, ErrorCallback onError);

    // Classifies a finished request: no response → onError(none); 401 → onError("Session expired") and the soft
    // reboot; 300 or above → onError(the reply's "title", else "<code> <reason>"); below 300 → onResult.
    void CheckToken(const Engine::HttpRequest& request, const Engine::HttpResponse* response,
                    const std::function<void(const Engine::HttpResponse&)>& onResult,
                    const ErrorCallback& onError);

    // True for no text and for texts that hold "HTTP Response is null" or "Timeout".
    static bool IsNetworkError(const std::optional<std::string>& error);

    // The client the gateways send through, the settings and the preferences.
    Engine::IHttpClient& Http() const { return *http; }
    const Interactor::ApplicationSettings& Settings() const { return *settings; }
    Engine::IPreferences& Preferences() const { return *preferences; }

    // The refresh grant's reply read by member name without regard to case; the error never holds the body.
    static std::optional<AutoLoginResponseData> ReadAutoLoginResponse(std::string_view body, std::string* error);

private:
    void HandleRefreshAnswer(const Engine::HttpResponse* response, const std::function<void()>& onSuccess,
                             const ErrorCallback& onError);
    void ReportNetwork(const std::string& name, const std::string& parameter, const std::string& value);
    int64_t NowEpochSeconds() const;

    const Interactor::ApplicationSettings* settings = nullptr;
    Interactor::RebootApp* rebootApp = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::IPreferences* preferences = nullptr;
    Engine::IHttpClient* http = nullptr;

    Engine::Subject<std::string> onSetCurrentTenantId;
    std::string currentTenantId;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
