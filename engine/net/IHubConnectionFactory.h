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
    // Ends every connection it made that is still alive, at once and without events: the socket is dropped
    // without the close message and pending invocations without their callbacks. Part of shutting the HTTP
    // client down, whose users are being torn down; a later StartClose on such a connection does nothing.
    virtual void AbortAll() = 0;
};

}  // namespace Engine
