#pragma once
#include <optional>
#include <string>

#include "telemetry/entity/TelemetryModel/OrderedMap.h"

namespace Korvane::Entity::TelemetryModel {

// The document the ingestion service accepts for one item.
class IEnvelope {
public:
    virtual ~IEnvelope() = default;
    // The envelope as one JSON text; none without an instrumentation key.
    virtual std::optional<std::string> ToPayload() const = 0;
    virtual void SetContext(std::optional<std::string> instrumentationKey, TextMap tags) = 0;
};

}  // namespace Korvane::Entity::TelemetryModel
