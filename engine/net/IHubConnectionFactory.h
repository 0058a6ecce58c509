#pragma once
#include <memory>
#include <string>

#include "engine/net/IHubConnection.h"

namespace Engine {

// Creates hub connections; gateways are given one so that tests can hand them fakes.
class IHubConnectionFactory {
public:
    virtual ~IHubConnectionFactory() = default;
    virtual std::shared_ptr<IHubConnection> Create(const std::string& address) = 0;
};

}  // namespace Engine
