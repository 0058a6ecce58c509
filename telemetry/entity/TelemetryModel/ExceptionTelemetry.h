#pragma once
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"

namespace Korvane::Entity::TelemetryModel {

class ExceptionTelemetry final : public BaseTelemetry {
public:
    // From an exception: its message, its source (the type name) and its help link (the problem id).
    explicit ExceptionTelemetry(std::optional<std::string> message, std::optional<std::string> source = {},
                                std::optional<std::string> helpLink = {})
        : TypeName(std::move(source)), Message(std::move(message)), ProblemId(std::move(helpLink)) {}

    std::optional<std::string> TypeName;
    std::optional<std::string> Message;
    std::optional<std::string> ProblemId;

    std::unique_ptr<IEnvelope> ToEnvelope(const Engine::IClock& clock) const override;
};

}  // namespace Korvane::Entity::TelemetryModel
