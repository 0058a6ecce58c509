#pragma once
#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

// A page view; it has an id of its own beside the base one, which stays empty.
class PageViewTelemetry final : public BaseTelemetry {
public:
    explicit PageViewTelemetry(std::optional<std::string> name, std::optional<std::string> url = {},
                               TimeSpan duration = TimeSpan{0})
        : Url(std::move(url)), Duration(duration) {
        Name = std::move(name);
        BaseTelemetry::Id = std::string();
    }

    std::optional<NumberMap> Measurements;  // not created
    std::optional<std::string> Id;
    std::optional<std::string> Url;
    TimeSpan Duration{0};

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
