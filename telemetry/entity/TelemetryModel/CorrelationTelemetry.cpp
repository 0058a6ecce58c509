/*
 * Builds the correlation's envelope; the clock goes unused because the item's own Time dates both
 * the envelope and the payload.
 */
#include "telemetry/entity/TelemetryModel/CorrelationTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> CorrelationTelemetry::ToEnvelope(const Engine::IClock&) const {
    auto envelope = std::make_unique<CorrelationEnvelope>(Time);
    // Filled by position, so the order must match the members of CorrelationBaseData; Name and Id
    // have the same type, and swapping them would still compile.
    envelope->data.baseData = CorrelationBaseData{Name, Id, Duration, Time, ResponseCode, Properties, Metrics};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
