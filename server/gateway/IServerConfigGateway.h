#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "server/interactor/ServerConfig.h"

namespace Korvane::Gateway {

// The servers' configuration for clients, read from the supporting service.
class IServerConfigGateway {
public:
    virtual ~IServerConfigGateway() = default;
    virtual void Get(std::function<void(const Interactor::ServerConfig&)> onSuccess,
                     std::function<void(const std::optional<std::string>&)> onFailure) = 0;
    // The last configuration read; none before the first answer.
    virtual const std::optional<Interactor::ServerConfig>& Config() const = 0;
    virtual const Engine::Observable<Interactor::ServerConfig>& OnConfigChanged() const = 0;
};

}  // namespace Korvane::Gateway
