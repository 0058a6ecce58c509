#pragma once
#include "frame/delivery/installers/Installer.h"

namespace Korvane::Delivery::Installers {

// The installer of the developer tools' scene objects: it binds nothing, so a scene carrying it behaves as
// without it.
class GameToolsInstaller final : public MonoInstaller {
public:
    void InstallBindings(Engine::Container& /*container*/) override {}
};

}  // namespace Korvane::Delivery::Installers
