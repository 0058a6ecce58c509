#pragma once
#include <string>
#include <string_view>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/gateway/IServerConfigGateway.h"

namespace Korvane::Gateway {

class ApiCaller;

// Reads the supporting service's "clientinfo": the lowest accepted client version for this platform and the
// maintenance flag.
class ServerConfigServerGateway final : public IServerConfigGateway, public Engine::Disposable {
public:
    struct ConfigResponse {
        std::string AndroidMinimumAllowedClientVersion;
        std::string IosMinimumAllowedClientVersion;
        bool IsInMaintenanceMode = false;
        std::string Id;
    };
    struct ServerConfigResponse {
        ConfigResponse Records;
    };

    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller) { this->apiCaller = &apiCaller; }
    void Dispose() override;

    void Get(std::function<void(const Interactor::ServerConfig&)> onSuccess,
             std::function<void(const std::optional<std::string>&)> onFailure) override;
    const std::optional<Interactor::ServerConfig>& Config() const override { return config; }
    const Engine::Observable<Interactor::ServerConfig>& OnConfigChanged() const override { return onConfigChanged; }

    // The desktop build is not Android, so the other platform's member decides; the version name is the app's
    // own (the text resource "AppVersion").
    bool isAndroid = false;
    std::optional<std::string> appVersionOverride;
    std::string AppVersion() const;

    static std::optional<ServerConfigResponse> ReadResponse(std::string_view body);

private:
    ApiCaller* apiCaller = nullptr;
    std::optional<Interactor::ServerConfig> config;
    Engine::Subject<Interactor::ServerConfig> onConfigChanged;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
