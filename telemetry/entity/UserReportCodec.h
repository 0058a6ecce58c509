#pragma once
#include <string>

#include "telemetry/entity/UserReport.h"

namespace Korvane::Entity::UserReports {

// The JSON text of a report as the user-report service takes it, members in declared order; texts that are not
// valid UTF-8 are written with U+FFFD in place of the broken bytes.
class UserReportCodec {
public:
    static std::string Write(const UserReport& report);
};

}  // namespace Korvane::Entity::UserReports
