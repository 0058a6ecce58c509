/*
 * Builds an exception's envelope, dated by the clock at conversion.
 */
#include "telemetry/entity/TelemetryModel/ExceptionTelemetry.h"

#include "telemetry/entity/TelemetryModel/KindEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

std::unique_ptr<IEnvelope> ExceptionTelemetry::ToEnvelope(const Engine::IClock& clock) const {
    auto envelope = std::make_unique<ExceptionEnvelope>(LocalNow(clock));
    // The inner braces make the one-element list; Message comes before TypeName, as
    // ExceptionDetails declares them.
    envelope->data.baseData = ExceptionBaseData{{ExceptionDetails{Message, TypeName}}, Properties, ProblemId};
    return envelope;
}

}  // namespace Korvane::Entity::TelemetryModel
