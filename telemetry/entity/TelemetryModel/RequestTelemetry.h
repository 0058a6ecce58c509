/*
 * Describes a handled request by its address, timing and result, and turns it into an envelope on
 * demand.
 */
#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

class RequestTelemetry final : public BaseTelemetry {
public:
    // The url becomes both Url and Name. The initializer copies it because the body then moves it
    // into Name.
    RequestTelemetry(std::optional<std::string> url, LocalDateTime startTime, TimeSpan duration,
                     std::optional<std::string> responseCode, bool success)
        : Url(url), Duration(duration), ResponseCode(std::move(responseCode)), Success(success),
          StartTime(startTime) {
        Name = std::move(url);
    }

    // Absent until a caller sets it.
    std::optional<NumberMap> Measurements;
    std::optional<std::string> Url;
    TimeSpan Duration{0};
    std::optional<std::string> ResponseCode;
    bool Success = false;
    LocalDateTime StartTime;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
