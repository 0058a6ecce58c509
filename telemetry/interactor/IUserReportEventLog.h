#pragma once
#include <string>

namespace Korvane::Interactor::Tracking {

// The event log that travels with tester reports, and the device data those reports carry.
class IUserReportEventLog {
public:
    enum class Level { Info, Warning, Error };
    virtual ~IUserReportEventLog() = default;
    virtual void LogEvent(Level level, const std::string& message) = 0;
    virtual void AddDeviceMetadata(const std::string& name, const std::string& value) = 0;
};

}  // namespace Korvane::Interactor::Tracking
