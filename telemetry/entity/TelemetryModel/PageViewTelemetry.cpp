/*
 * Copies a page view into a new envelope that takes its time from LocalNow.
 */
#include "telemetry/entity/TelemetryModel/PageViewTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> PageViewTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<PageViewEnvelope>(LocalNow(clock));
    // Id is the class's own member here, which hides the one in BaseTelemetry.
    envelope->data.baseData = PageViewBaseData{Name, Properties, Measurements, Id, Url, Duration};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
