#pragma once
#include <optional>
#include <string>

#include "telemetry/entity/TelemetryModel/ITelemetry.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"

namespace Korvane::Entity::TelemetryModel {

// What every item kind has: its name, its properties (a new empty map) and its id.
class BaseTelemetry : public ITelemetry {
public:
    std::optional<std::string> Name;
    TextMap Properties;
    std::optional<std::string> Id;
};

}  // namespace Korvane::Entity::TelemetryModel
