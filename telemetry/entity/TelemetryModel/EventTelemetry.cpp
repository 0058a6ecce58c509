/*
 * Builds an event's envelope, dated by the clock at conversion and not when the item was created;
 * key and tags come later through SetContext.
 */
#include "telemetry/entity/TelemetryModel/EventTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> EventTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<EventEnvelope>(LocalNow(clock));
    envelope->data.baseData = EventBaseData{Name, Id, Properties, Metrics};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
