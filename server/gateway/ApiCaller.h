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
#include "server/gateway/AnswerClassifier.h"
#include "server/gateway/RefreshGrant.h"
#include "server/gateway/ServiceAddresses.h"
#include "server/gateway/TokenStore.h"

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

// The core every REST gateway builds on: addresses from the settings' templates, the tenant, bearer and
// correlation headers, the current tenant, the token store in the preferences with its renewal by the
// refresh-token grant, and the classification of every answer (a 401 is "Session expired" and a soft reboot).
// It holds the headers and the tenant itself and hands the rest to ServiceAddresses, TokenStore, RefreshGrant
// and AnswerClassifier; gateways send through RestRequest.
class ApiCaller final : public Engine::Initializable {
public:
    // The refresh grant's reply.
    struct AutoLoginResponseData {
        std::string access_token;
        std::string refresh_token;
        int64_t expires_in = 0;
    };

    static constexpr const char* AccessTokenKey = TokenStore::AccessTokenKey;
    static constexpr const char* AccessTokenExpireTimeKey = TokenStore::AccessTokenExpireTimeKey;
    static constexpr const char* RefreshTokenKey = TokenStore::RefreshTokenKey;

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
    std::string GetIdentityServerUrl() const { return addresses.IdentityServer(); }
    std::string GetTokenUrl() const { return GetIdentityServerUrl() + "token"; }
    std::string GetUserInfoUrl() const { return GetIdentityServerUrl() + "userinfo"; }
    std::string GetUrlWithCurrentDomain(std::string_view url) const { return addresses.WithCurrentDomain(url); }
    static std::string AddParametersToQuery(std::string_view uri, const QueryParameters& parameters) {
        return ServiceAddresses::AddParametersToQuery(uri, parameters);
    }
    // Sets one query parameter, replacing earlier values of that name; written in form style.
    static std::string AddQuery(std::string_view uri, std::string_view name, std::string_view value) {
        return ServiceAddresses::AddQuery(uri, name, value);
    }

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
    std::string AccessToken() const { return tokens.AccessToken(); }
    std::string RefreshToken() const { return tokens.RefreshToken(); }
    int64_t AccessTokenExpireEpoch() const { return tokens.AccessTokenExpireEpoch(); }
    void SetAccessToken(std::string_view token) { tokens.SetAccessToken(token); }
    void SaveRefreshToken(std::string_view refreshToken) { tokens.SaveRefreshToken(refreshToken); }
    void SetAccessTokenExpireEpoch(int64_t epochSeconds) { tokens.SetAccessTokenExpireEpoch(epochSeconds); }
    // Expiry = now (whole UTC seconds since 1970) + the given seconds.
    void SetAccessTokenExpireTime(int64_t responseExpiresIn) { tokens.SetAccessTokenExpireTime(responseExpiresIn); }
    void ResetRefreshToken() { SaveRefreshToken(""); }
    bool IsAccessTokenStillValid() const { return tokens.IsAccessTokenStillValid(); }

    // Reuses a still valid access token, else renews it with the refresh-token grant.
    void GetNewToken(std::function<void()> onSuccess, ErrorCallback onError) {
        refreshGrant.GetNewToken(std::move(onSuccess), std::move(onError));
    }

    // Classifies a finished request: no response → onError(none); 401 → onError("Session expired") and the soft
    // reboot; 300 or above → onError(the reply's "title", else "<code> <reason>"); below 300 → onResult.
    void CheckToken(const Engine::HttpRequest& request, const Engine::HttpResponse* response,
                    const std::function<void(const Engine::HttpResponse&)>& onResult,
                    const ErrorCallback& onError);

    // True for no text and for texts that hold "HTTP Response is null" or "Timeout".
    static bool IsNetworkError(const std::optional<std::string>& error) {
        return AnswerClassifier::IsNetworkError(error);
    }

    // The client the gateways send through, the settings and the preferences.
    Engine::IHttpClient& Http() const { return *http; }
    const Interactor::ApplicationSettings& Settings() const { return *settings; }
    Engine::IPreferences& Preferences() const { return *preferences; }

    // The refresh grant's reply read by member name without regard to case; the error never holds the body.
    static std::optional<AutoLoginResponseData> ReadAutoLoginResponse(std::string_view body, std::string* error);

private:
    const Interactor::ApplicationSettings* settings = nullptr;
    Engine::IPreferences* preferences = nullptr;
    Engine::IHttpClient* http = nullptr;

    ServiceAddresses addresses;
    TokenStore tokens;
    RefreshGrant refreshGrant;
    AnswerClassifier classifier;

    Engine::Subject<std::string> onSetCurrentTenantId;
    std::string currentTenantId;
};

}  // namespace Korvane::Gateway
