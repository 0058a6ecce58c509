/*
 * Builds the suffix of a report from the user gateway, with fallbacks for a missing gateway,
 * profile or name.
 */
#include "telemetry/interactor/UserReportSignature.h"

#include "server/gateway/IUserGateway.h"

namespace Korvane::Interactor::Tracking {

std::string UserReportSignature::Text(const Gateway::IUserGateway* userGateway) {
    std::string name = "NA";
    if (userGateway && userGateway->User() && !userGateway->User()->DisplayName.empty()) {
        name = userGateway->User()->DisplayName;
    }
    // Without a gateway the build is 0, so the text becomes " - [NA] b0".
    const int build = userGateway ? userGateway->ApplicationBuildVersion() : 0;
    return " - [" + name + "] b" + std::to_string(build);
}

}  // namespace Korvane::Interactor::Tracking
