#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "telemetry/entity/TelemetricData.h"

namespace Korvane::Interactor::Tracking {

// The stored form of bus records: {"Type": number, "Parameters": {key: value, ...}} with the parameters in
// insertion order, texts as JSON texts, absent values as null, spans as "hh:mm:ss[.fffffff]" and date-times as
// ISO 8601 text (local ones with their offset). Reading matches "Type" and "Parameters" without regard to case;
// "timeWhenReported", "Time" and "time" come back as date-times, "duration" as a span, the rest as texts.
class TelemetricDataCodec {
public:
    static nlohmann::ordered_json Write(const TelemetricData& record);
    static std::optional<TelemetricData> Read(const nlohmann::json& value, std::string* error = nullptr);

    // The queue wrapper {"List": [record, ...]}.
    static std::string WriteQueue(const std::vector<TelemetricData>& queue);
    // Empty for a text that reads as no value ("null", empty or blank); none (with the reason) for a text that
    // cannot be read.
    static std::optional<std::vector<TelemetricData>> ReadQueue(std::string_view text, std::string* error = nullptr);
};

}  // namespace Korvane::Interactor::Tracking
