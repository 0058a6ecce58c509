/*
 * Holds a metric's numbers in public fields until ToEnvelope copies them into an envelope.
 */
#pragma once
#include <cstdint>

#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

// One measured value, or an aggregation of Count values.
class MetricTelemetry final : public BaseTelemetry {
public:
    MetricTelemetry() = default;
    explicit MetricTelemetry(std::optional<std::string> name) { Name = std::move(name); }

    double Value = 0;
    // Above zero it marks an aggregation; at the default 0, ToEnvelope passes on only Name and
    // Value.
    int32_t Count = 0;
    double Max = 0;
    double Min = 0;
    double StandardDeviation = 0;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
