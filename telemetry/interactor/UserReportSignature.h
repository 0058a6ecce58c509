#pragma once
#include <string>

namespace Korvane::Gateway {
class IUserGateway;
}

namespace Korvane::Interactor::Tracking {

// What a report adds after its description: " - [<display name>] b<build number>", the name "NA" when there is
// no profile or its name is empty.
class UserReportSignature {
public:
    static std::string Text(const Gateway::IUserGateway* userGateway);
};

}  // namespace Korvane::Interactor::Tracking
