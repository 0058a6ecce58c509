/*
 * Payload of a request, paired by PayloadData with the type name in kType.
 */
#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

// RequestTelemetry::ToEnvelope fills the members by position; swapping two of the same type, such
// as id and url, would still compile.
struct RequestBaseData {
    static constexpr const char* kType = "RequestData";
    std::optional<std::string> name;
    TextMap properties;
    std::optional<NumberMap> measurements;
    std::optional<std::string> id;  // a new random GUID made with the payload
    std::optional<std::string> url;
    TimeSpan duration{0};
    std::optional<std::string> responseCode;
    bool success = false;
};
using RequestData = PayloadData<RequestBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
