#pragma once
#include "engine/device/IInternetReachability.h"

namespace Engine {

// The desktop's reachability: a local network when an interface other than loopback is up and running with an
// IPv4 or IPv6 address, else none. Reads the interface list at each call (no blocking I/O, no name lookup).
class InternetReachability final : public IInternetReachability {
public:
    NetworkReachability Reachability() const override;
};

}  // namespace Engine
