#pragma once
#include "engine/core/Container.h"
#include "engine/core/IClock.h"
#include "engine/device/IInternetReachability.h"
#include "engine/net/IHubConnectionFactory.h"
#include "tests/support/FakeHubConnection.h"

namespace InstallerTests {

// A network that is always there, so that no connection check fails on the test machine's interfaces.
class ReachableNetwork final : public Engine::IInternetReachability {
public:
    Engine::NetworkReachability Reachability() const override {
        return Engine::NetworkReachability::ReachableViaLocalAreaNetwork;
    }
};

// The platform services the app-wide wiring resolves besides preferences and HTTP: the clock, the hub
// connections (fakes that connect only when a test plays them) and the network's reachability. Keep it alive
// longer than every container it was bound in.
class PlatformServices {
public:
    void BindTo(Engine::Container& platform, Engine::IClock& clock) {
        platform.BindInstance<Engine::IClock>(clock);
        platform.BindInstance<Engine::IHubConnectionFactory>(hubs);
        platform.BindInstance<Engine::IInternetReachability>(reachability);
    }

    TestSupport::FakeHubConnectionFactory hubs;
    ReachableNetwork reachability;
};

}  // namespace InstallerTests
