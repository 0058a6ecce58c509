#include "server/gateway/ServerConfigServerGateway.h"

#include "engine/media/Resources.h"
#include "engine/net/IHttpClient.h"
#include "server/gateway/ApiCaller.h"

namespace Korvane::Gateway {

void ServerConfigServerGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<ApiCaller>()); }

void ServerConfigServerGateway::Dispose() {
    disposables.Dispose();
    life.End();
}

std::string ServerConfigServerGateway::AppVersion() const {
    if (appVersionOverride) return *appVersionOverride;
    auto text = Engine::Resources::Shared().Load<std::string>("AppVersion");
    return text ? *text : std::string();
}

void ServerConfigServerGateway::Get(std::function<void(const Interactor::ServerConfig&)> onSuccess,
                                    std::function<void(const std::optional<std::string>&)> onFailure) {
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Get;
    request.url = apiCaller->GetUriByMicroServiceAndPath("supporting-service", "clientinfo");
    request.headers.Set("x-tenant-id", apiCaller->GetCurrentTenantId());
    ApiCaller::AddDefaultCorrelationId(request);
    apiCaller->Http().Send(
        std::move(request),
        life.Guard([this, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](
                       const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
            apiCaller->CheckToken(
                sent, response,
                [&](const Engine::HttpResponse& answer) {
                    auto read = ReadResponse(answer.body);
                    if (!read) {
                        if (onFailure) onFailure(std::string("The server configuration could not be read"));
                        return;
                    }
                    Interactor::ServerConfig next;
                    next.maintenanceMode = read->Records.IsInMaintenanceMode;
                    next.allowedClientVersion = isAndroid ? read->Records.AndroidMinimumAllowedClientVersion
                                                          : read->Records.IosMinimumAllowedClientVersion;
                    next.localVersion = AppVersion();
                    config = next;
                    if (onSuccess) onSuccess(*config);
                },
                onFailure);
        }));
}

}  // namespace Korvane::Gateway
