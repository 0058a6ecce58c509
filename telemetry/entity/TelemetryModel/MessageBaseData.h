/*
 * Holds the payload of a trace item, which TraceEnvelope carries.
 */
#pragma once
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

struct MessageBaseData {
    static constexpr const char* kType = "MessageData";
    std::optional<std::string> name;
    TextMap properties;
    // Optional, so that no measurements at all can be told apart from an empty map.
    std::optional<NumberMap> measurements;
    std::optional<std::string> message;
};
using MessageData = PayloadData<MessageBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
