#pragma once
#include <optional>
#include <string>

#include "telemetry/entity/TelemetryEventType.h"

namespace Korvane::Interactor::Tracking {

// Reports an event that must survive a soft reboot or a restart: it is stored first and sent later. Never
// fails towards its caller.
class IReportEventRebootSafe {
public:
    virtual ~IReportEventRebootSafe() = default;
    virtual void Report(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                        const std::optional<std::string>& parameterValue,
                        Entity::Telemetry::TelemetryEventType type) = 0;
};

}  // namespace Korvane::Interactor::Tracking
