/*
 * Puts together the addresses and headers that gateway requests carry and keeps the current tenant
 * id in memory. Setup hands the settings, preferences and telemetry to the helper objects, so it
 * must run before the other calls. Address building and answer sorting are passed on to those
 * helpers. Tenant and token are read when the headers are built, so a request prepared after a
 * change carries the new values.
 */
#include "server/gateway/ApiCaller.h"

#include "engine/core/TaggedLog.h"
#include "engine/json/Guid.h"
#include "engine/net/IHttpClient.h"
#include "engine/prefs/IPreferences.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/RebootApp.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Gateway {

namespace {

constexpr Engine::TaggedLog ClassLog{"ApiCaller"};

}  // namespace

void ApiCaller::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::ApplicationSettings>(), resolve.Get<Interactor::RebootApp>(),
          resolve.Get<Interactor::Tracking::IReportEvent>(), resolve.Get<Engine::IPreferences>(),
          resolve.Get<Engine::IHttpClient>());
}

// The arguments are stored as plain pointers, so the objects behind them must outlive this one.
void ApiCaller::Setup(const Interactor::ApplicationSettings& s, Interactor::RebootApp& reboot,
                      Interactor::Tracking::IReportEvent& events, Engine::IPreferences& prefs,
                      Engine::IHttpClient& client) {
    settings = &s;
    preferences = &prefs;
    http = &client;
    addresses.Setup(s);
    tokens.Setup(prefs);
    refreshGrant.Setup(*this, events);
    classifier.Setup(reboot, events);
}

// ---- Addresses ----

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path) const {
    return addresses.Service(microService, path);
}

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view microService, std::string_view path,
                                                   const QueryParameters& parameters) const {
    // The parameters are appended to the finished address, so the service and path rules are the
    // same as in the overload without parameters.
    return AddParametersToQuery(GetUriByMicroServiceAndPath(microService, path), parameters);
}

std::string ApiCaller::GetUriByMicroServiceAndPath(std::string_view path) const { return addresses.Api(path); }

std::string ApiCaller::GetUriByMicroServiceHub(std::string_view microServiceName, std::string_view hubName,
                                               const QueryParameters& parameters) const {
    // The tenant goes into the address as it is now; a hub address built before SetCurrentTenantId
    // gets an empty tenant, and one built earlier does not follow a later change.
    return addresses.Hub(microServiceName, hubName, currentTenantId, parameters);
}

// ---- Headers ----

void ApiCaller::AddDefaultHeadersToRequest(Engine::HttpRequest& request, bool usePublicTenant) const {
    request.headers.Set("Content-Type", "application/json");
    // With usePublicTenant the configured public tenant is sent in place of the current one, while
    // the player's token still goes along.
    request.headers.Set("x-tenant-id", usePublicTenant ? settings->PublicTenantId() : currentTenantId);
    request.headers.Add("Authorization", BearerToken());
    AddDefaultCorrelationId(request);
}

// Needs neither a token nor a current tenant, so it also works before sign-in.
void ApiCaller::AddDefaultHeadersToRequestUnauthorized(Engine::HttpRequest& request) const {
    request.headers.Set("Content-Type", "application/json");
    request.headers.Set("x-tenant-id", settings->PublicTenantId());
    AddDefaultCorrelationId(request);
}

void ApiCaller::AddDefaultCorrelationId(Engine::HttpRequest& request) {
    // The two ids are generated independently, so the parent id is not derived from the
    // correlation id.
    AddCorrelationHeadersToRequest(request, Engine::CorrelationId::New(), Engine::CorrelationId::New());
}

void ApiCaller::AddCorrelationHeadersToRequest(Engine::HttpRequest& request, std::string_view correlationId,
                                               std::string_view parentId) {
    request.headers.Set("x-correlation-id", correlationId);
    request.headers.Set("x-parent-id", parentId);
}

// An empty token is logged but not refused: the result is then "Bearer " with nothing after it,
// and callers get no other sign of it.
std::string ApiCaller::BearerToken() const {
    std::string token = AccessToken();
    if (token.empty()) ClassLog.Error("Trying to use AccessToken when is null or empty");
    return "Bearer " + token;
}

// ---- Tenant ----

void ApiCaller::SetCurrentTenantId(const std::string& tenantId) {
    // An empty id is accepted and clears the tenant; subscribers are told of that as well.
    if (tenantId.empty()) {
        ClassLog.Warning("Setting TenantId to empty");
    } else {
        ClassLog.Info("Setting TenantId to " + tenantId);
    }
    // Stored before the signal, so a subscriber that builds a request or reads GetCurrentTenantId
    // already gets the new tenant.
    currentTenantId = tenantId;
    onSetCurrentTenantId.OnNext(tenantId);
}

// ---- Answer classification ----

void ApiCaller::CheckToken(const Engine::HttpRequest&, const Engine::HttpResponse* response,
                           const std::function<void(const Engine::HttpResponse&)>& onResult,
                           const ErrorCallback& onError) {
    classifier.Classify(response, onResult, onError);
}

}  // namespace Korvane::Gateway
