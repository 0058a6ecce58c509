/*
 * Copies a request into a new envelope that takes its time from LocalNow.
 */
#include "telemetry/entity/TelemetryModel/RequestTelemetry.h"

#include "engine/json/Guid.h"
#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> RequestTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<RequestEnvelope>(LocalNow(clock));
    // The GUID is drawn on every call, so converting the same request twice gives two payloads
    // with different ids.
    envelope->data.baseData = RequestBaseData{Name,     Properties,   Measurements, Engine::Guid::NewGuid().ToString(),
                                              Url,      Duration,     ResponseCode, Success};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
