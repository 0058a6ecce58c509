/*
 * Compares the two version strings through SoftwareVersionComparer, which takes the allowed
 * version first and the local one second.
 */
#include "server/interactor/ServerConfig.h"

#include "server/interactor/SoftwareVersionComparer.h"

namespace Korvane::Interactor {

bool ServerConfig::IsClientInNeedOfUpdate() const {
    return SoftwareVersionComparer(allowedClientVersion, localVersion).IsLocalVersionBehind();
}

}  // namespace Korvane::Interactor
