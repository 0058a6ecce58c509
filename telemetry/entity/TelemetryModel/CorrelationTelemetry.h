#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

// A timed operation with correlation ids; it travels as the service's request kind, dated by its own time.
class CorrelationTelemetry final : public BaseTelemetry {
public:
    CorrelationTelemetry() = default;
    CorrelationTelemetry(std::optional<std::string> name, std::optional<std::string> id, TimeSpan duration,
                         DateTime time)
        : Duration(duration), Time(time), ResponseCode("Success") {
        Name = std::move(name);
        Id = std::move(id);
    }

    double Value = 0;
    NumberMap Metrics;
    TimeSpan Duration{0};
    DateTime Time{};
    std::optional<std::string> ResponseCode;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
