/*
 * Declares the item for a named event, whose metrics become the payload's measurements.
 */
#pragma once
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

class EventTelemetry final : public BaseTelemetry {
public:
    EventTelemetry() = default;
    EventTelemetry(std::optional<std::string> name, std::optional<std::string> id) {
        // Assigned in the body because Name and Id belong to the base class and cannot stand in
        // this constructor's initialiser list.
        Name = std::move(name);
        Id = std::move(id);
    }

    double Value = 0;
    NumberMap Metrics;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
