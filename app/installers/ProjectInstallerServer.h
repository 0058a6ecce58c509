#pragma once
#include <vector>

#include "app/installers/BindingRow.h"
#include "engine/core/Container.h"

namespace Korvane::Delivery::Installers {

// The REST server gateways of the app-wide container, each an eager single under its interface and class.
// Created by ProjectInstaller with the container it fills; its constructor adds the bindings.
class ProjectInstallerServer final {
public:
    explicit ProjectInstallerServer(Engine::Container& container);

    // The gateways, in binding order.
    static std::vector<BindingRow> Rows();
};

}  // namespace Korvane::Delivery::Installers
