#pragma once
#include <memory>

#include "engine/core/IClock.h"
#include "telemetry/entity/TelemetryModel/IEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

// One telemetry item; it turns into a new envelope, dated by the clock where the kind takes the time of
// preparation.
class ITelemetry {
public:
    virtual ~ITelemetry() = default;
    virtual std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const = 0;
};

}  // namespace Korvane::Entity::TelemetryModel
