/*
 * Passes a configuration request on to the gateway, handing over the success callback untouched
 * and wrapping the failure callback so that the error is logged first.
 */
#include "server/interactor/GetServerConfig.h"

#include "engine/core/TaggedLog.h"
#include "server/gateway/IServerConfigGateway.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"GetServerConfig"};
}  // namespace

void GetServerConfig::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Gateway::IServerConfigGateway>()); }

void GetServerConfig::Get(std::function<void(const ServerConfig&)> onSuccess,
                          std::function<void(const std::optional<std::string>&)> onFailure) {
    // The wrapper captures the callback and not this object, so it needs nothing from
    // GetServerConfig when the answer comes.
    serverConfigGateway->Get(std::move(onSuccess), [onFailure = std::move(onFailure)](const std::optional<std::string>& e) {
        ClassLog.Error("Error getting server configuration: " + e.value_or(""));
        if (onFailure) onFailure(e);
    });
}

}  // namespace Korvane::Interactor
