#pragma once
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

// Payload members in the order they are written.
struct EventBaseData {
    static constexpr const char* kType = "EventData";
    std::optional<std::string> name;
    std::optional<std::string> id;
    TextMap properties;
    NumberMap measurements;
};
using EventData = PayloadData<EventBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
