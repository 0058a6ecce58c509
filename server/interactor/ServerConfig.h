#pragma once
#include <string>

namespace Korvane::Interactor {

// The servers' configuration for clients: the lowest client version they still accept and the maintenance
// flag.
class ServerConfig {
public:
    std::string allowedClientVersion;
    bool maintenanceMode = false;
    // The app's own version name, filled in by the gateway that read the configuration.
    std::string localVersion;

    bool IsServerInMaintenance() const { return maintenanceMode; }
    // True when the app's version is lower than the allowed one; false when either does not read as a version.
    bool IsClientInNeedOfUpdate() const;
};

}  // namespace Korvane::Interactor
