/*
 * Copies a trace message into a new envelope that takes its time from LocalNow.
 */
#include "telemetry/entity/TelemetryModel/TraceTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> TraceTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<TraceEnvelope>(LocalNow(clock));
    // Name and Message start out with the same text, so it normally appears twice.
    envelope->data.baseData = MessageBaseData{Name, Properties, Measurements, Message};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
