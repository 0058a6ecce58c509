/*
 * Describes a trace message whose text also serves as the item's name.
 */
#pragma once
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

class TraceTelemetry final : public BaseTelemetry {
public:
    // Message takes a copy because the body then moves the parameter into Name.
    explicit TraceTelemetry(std::optional<std::string> message) : Message(message) { Name = std::move(message); }

    std::optional<NumberMap> Measurements;
    std::optional<std::string> Message;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
