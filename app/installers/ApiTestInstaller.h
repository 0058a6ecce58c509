#pragma once
#include "frame/delivery/installers/Installer.h"

namespace Korvane::Delivery::Installers {

// The installer of the server-call test scene objects: it binds nothing, so a scene carrying it behaves as
// without it.
class ApiTestInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& /*container*/) override {}
};

}  // namespace Korvane::Delivery::Installers
