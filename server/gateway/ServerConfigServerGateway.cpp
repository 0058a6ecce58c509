/*
 * Fetches the client information reply and turns it into the stored server configuration. Get
 * sends the request, ReadResponse parses the body, and the reading lambda reduces the result to
 * the maintenance flag, one platform's minimum version and the local version. Setup or Inject has
 * to supply the ApiCaller before Get, which dereferences that pointer.
 */
#include "server/gateway/ServerConfigServerGateway.h"

#include "engine/media/Resources.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {

void ServerConfigServerGateway::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<ApiCaller>()); }

void ServerConfigServerGateway::Dispose() {
    disposables.Dispose();
    life.End();
}

std::string ServerConfigServerGateway::AppVersion() const {
    // A set override wins even when it holds an empty string. Without an override, a missing
    // resource gives an empty version, not an error.
    if (appVersionOverride) return *appVersionOverride;
    auto text = Engine::Resources::Shared().Load<std::string>("AppVersion");
    return text ? *text : std::string();
}

void ServerConfigServerGateway::Get(std::function<void(const Interactor::ServerConfig&)> onSuccess,
                                    std::function<void(const std::optional<std::string>&)> onFailure) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Supporting, "clientinfo",
                RestRequest::Headers::TenantTraced)
        .Read<Interactor::ServerConfig>(
            life,
            [this](const Engine::HttpResponse& answer) -> std::optional<Interactor::ServerConfig> {
                auto read = ReadResponse(answer.body);
                if (!read) return std::nullopt;
                Interactor::ServerConfig next;
                next.maintenanceMode = read->Records.IsInMaintenanceMode;
                // isAndroid is read when the answer arrives, not when Get is called. With it
                // false, Android "2.0" and iOS "2.1" give "2.1".
                next.allowedClientVersion = isAndroid ? read->Records.AndroidMinimumAllowedClientVersion
                                                      : read->Records.IosMinimumAllowedClientVersion;
                next.localVersion = AppVersion();
                return next;
            },
            "The server configuration could not be read",
            [this, onSuccess = std::move(onSuccess)](const Interactor::ServerConfig& next) {
                // Stored before the callback runs, so a caller that asks Config() inside onSuccess
                // already sees the new value.
                config = next;
                if (onSuccess) onSuccess(*config);
            },
            std::move(onFailure));
}

}  // namespace Korvane::Gateway
