#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/DateTime.h"
#include "telemetry/entity/TelemetryEventType.h"

namespace Korvane::Interactor::Tracking {

// One parameter value of a reported event: absent, a text, a time span, a UTC date-time or a local one.
using TelemetricValue =
    std::variant<std::monostate, std::string, Entity::TimeSpan, Entity::DateTime, Entity::LocalDateTime>;

// The record of one report on the event bus: its type and its named parameters in insertion order.
class TelemetricData {
public:
    using Parameter = std::pair<std::string, TelemetricValue>;

    TelemetricData(Entity::Telemetry::TelemetryEventType type, std::vector<Parameter> parameters);

    // A text or nothing as a parameter value.
    static TelemetricValue Text(const std::optional<std::string>& text);

    Entity::Telemetry::TelemetryEventType Type;

    const std::vector<Parameter>& Parameters() const { return parameters; }
    // Adds a parameter at the end, or replaces the value of one of that name in its place.
    void Add(std::string parameterName, TelemetricValue value);
    bool Has(std::string_view parameterName) const;
    // The value, or nullptr when the key is missing.
    const TelemetricValue* Find(std::string_view parameterName) const;

    // The value as text. A missing key logs the error "[Telemetry] No parameter: <key>"; an absent value logs
    // the warning "[Telemetry] Object value is null for: <key>"; both give nothing. Times are given in their
    // written form.
    std::optional<std::string> Get(std::string_view parameterName) const;
    // The value when it is a time span, else a zero span.
    Entity::TimeSpan GetTimeSpan(std::string_view parameterName) const;
    // The value when it is a date-time (the instant of a local one), else the zero date-time.
    Entity::DateTime GetDateTime(std::string_view parameterName) const;

    bool operator==(const TelemetricData&) const = default;

private:
    std::vector<Parameter> parameters;
};

}  // namespace Korvane::Interactor::Tracking
