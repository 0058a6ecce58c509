/*
 * Declares a thin step between callers and the configuration gateway, holding no configuration
 * itself: each Get goes to the gateway.
 */
#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "server/interactor/ServerConfig.h"

namespace Korvane::Gateway {
class IServerConfigGateway;
}

namespace Korvane::Interactor {

// Fetches the server configuration for the splash; no retry here.
class GetServerConfig final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    // Only the address is kept, so the gateway must outlive this object, and Get may be called
    // only after Setup or Inject has run.
    void Setup(Gateway::IServerConfigGateway& gateway) { serverConfigGateway = &gateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // An empty onFailure is allowed; the error is then only logged.
    void Get(std::function<void(const ServerConfig&)> onSuccess,
             std::function<void(const std::optional<std::string>&)> onFailure);

private:
    Gateway::IServerConfigGateway* serverConfigGateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
