/*
 * Turns a metric item into an envelope that takes its time from LocalNow and holds exactly one
 * metric.
 */
#include "telemetry/entity/TelemetryModel/MetricTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> MetricTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<MetricEnvelope>(LocalNow(clock));
    // With Count at zero or below, Max, Min and StandardDeviation are not passed on.
    Metric metric = Count > 0 ? Metric(Name, Value, Count, Max, Min, StandardDeviation) : Metric(Name, Value);
    envelope->data.baseData = MetricBaseData{{metric}, Properties};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
