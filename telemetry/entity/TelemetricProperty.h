#pragma once
#include <string>

namespace Korvane::Interactor::Tracking::Telemetry {

// One context property: a name and its value, attached to every later telemetry item.
struct TelemetricProperty {
    std::string ParameterName;
    std::string Value;
    bool operator==(const TelemetricProperty&) const = default;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
