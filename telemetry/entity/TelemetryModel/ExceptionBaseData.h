/*
 * Holds the payload of an exception item, whose kType also names the envelope that KindEnvelope
 * builds.
 */
#pragma once
#include <vector>

#include "telemetry/entity/TelemetryModel/ExceptionDetails.h"
#include "telemetry/entity/TelemetryModel/OrderedMap.h"
#include "telemetry/entity/TelemetryModel/PayloadData.h"

namespace Korvane::Entity::TelemetryModel {

struct ExceptionBaseData {
    static constexpr const char* kType = "ExceptionData";
    std::vector<ExceptionDetails> exceptions;  // exactly one
    TextMap properties;
    // The exception's help link, when ExceptionTelemetry was given one.
    std::optional<std::string> problemId;
};
using ExceptionData = PayloadData<ExceptionBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
