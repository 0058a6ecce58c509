#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

// A correlation travels as the service's request kind, with its own members.
struct CorrelationBaseData {
    static constexpr const char* kType = "RequestData";
    std::optional<std::string> name;
    std::optional<std::string> id;
    TimeSpan duration{0};
    DateTime time{};
    std::optional<std::string> responseCode;
    TextMap properties;
    NumberMap measurements;
};
using CorrelationData = PayloadData<CorrelationBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
