#pragma once
#include <optional>
#include <string>
#include <variant>

#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryModel/IEnvelope.h"

namespace Korvane::Entity::TelemetryModel {

// An envelope's date: a local clock reading (written with its offset) or a UTC instant (written with "Z").
using EnvelopeTime = std::variant<LocalDateTime, DateTime>;

// The members written at the top level of every document.
class Envelope : public IEnvelope {
public:
    Envelope(std::optional<std::string> name, EnvelopeTime time) : time(time), name(std::move(name)) {}
    Envelope(std::optional<std::string> name, std::optional<std::string> instrumentationKey, TextMap tags,
             EnvelopeTime time)
        : iKey(std::move(instrumentationKey)), time(time), name(std::move(name)), tags(std::move(tags)) {}

    void SetContext(std::optional<std::string> instrumentationKey, TextMap newTags) override {
        iKey = std::move(instrumentationKey);
        tags = std::move(newTags);
    }

    std::optional<std::string> iKey;
    EnvelopeTime time;
    std::optional<std::string> name;
    TextMap tags;
};

}  // namespace Korvane::Entity::TelemetryModel
