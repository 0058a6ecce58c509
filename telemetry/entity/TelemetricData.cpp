/*
 * Keeps an event's named parameters in a vector that is searched from the front, so insertion
 * order survives and lookup takes linear time. Has, Get, GetTimeSpan and GetDateTime go through
 * Find, so they agree on which entry a name means. The typed getters return zero for a missing
 * name or another type without logging, while Get turns a value into text and logs when there is
 * none.
 */
#include "telemetry/entity/TelemetricData.h"

#include "engine/core/IsoDateTime.h"
#include "engine/core/TaggedLog.h"
#include "telemetry/entity/TimeSpanText.h"

namespace Korvane::Interactor::Tracking {

namespace {
constexpr Engine::TaggedLog ClassLog{"Telemetry"};
}  // namespace

// Takes the list as given: names are not checked for duplicates here, and Find returns the first
// of two equal ones.
TelemetricData::TelemetricData(Entity::Telemetry::TelemetryEventType type, std::vector<Parameter> parameters)
    : Type(type), parameters(std::move(parameters)) {}

TelemetricValue TelemetricData::Text(const std::optional<std::string>& text) {
    if (!text) return std::monostate{};
    return *text;
}

void TelemetricData::Add(std::string parameterName, TelemetricValue value) {
    // Replacing in place keeps the position: adding "a", "b", then "a" again leaves the order a, b
    // with a's new value.
    for (auto& [key, existing] : parameters) {
        if (key == parameterName) {
            existing = std::move(value);
            return;
        }
    }
    parameters.emplace_back(std::move(parameterName), std::move(value));
}

bool TelemetricData::Has(std::string_view parameterName) const { return Find(parameterName) != nullptr; }

const TelemetricValue* TelemetricData::Find(std::string_view parameterName) const {
    for (const auto& [key, value] : parameters) {
        // Points into the vector, so a later Add or the end of the record can leave it dangling.
        if (key == parameterName) return &value;
    }
    return nullptr;
}

std::optional<std::string> TelemetricData::Get(std::string_view parameterName) const {
    const TelemetricValue* value = Find(parameterName);
    if (!value) {
        ClassLog.Error("No parameter: " + std::string(parameterName));
        return std::nullopt;
    }
    // One overload per alternative of TelemetricValue; std::visit does not compile if a new
    // alternative has none that accepts it.
    struct Visitor {
        std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
        std::optional<std::string> operator()(const std::string& s) const { return s; }
        std::optional<std::string> operator()(Entity::TimeSpan span) const {
            return Entity::Telemetry::TimeSpanText::Format(span);
        }
        std::optional<std::string> operator()(Entity::DateTime time) const {
            return Entity::IsoDateTime::FormatUtc(time);
        }
        std::optional<std::string> operator()(const Entity::LocalDateTime& time) const {
            return Entity::IsoDateTime::FormatWithOffset(time.Instant, time.Offset);
        }
    };
    auto text = std::visit(Visitor{}, *value);
    // An absent value gets here; an empty string counts as a value and does not.
    if (!text) ClassLog.Warning("Object value is null for: " + std::string(parameterName));
    return text;
}

Entity::TimeSpan TelemetricData::GetTimeSpan(std::string_view parameterName) const {
    const TelemetricValue* value = Find(parameterName);
    if (value) {
        if (const auto* span = std::get_if<Entity::TimeSpan>(value)) return *span;
    }
    return Entity::TimeSpan{0};
}

Entity::DateTime TelemetricData::GetDateTime(std::string_view parameterName) const {
    const TelemetricValue* value = Find(parameterName);
    if (value) {
        if (const auto* time = std::get_if<Entity::DateTime>(value)) return *time;
        // Gives the instant alone; the offset is dropped.
        if (const auto* local = std::get_if<Entity::LocalDateTime>(value)) return local->Instant;
    }
    return Entity::ZeroDateTime;
}

}  // namespace Korvane::Interactor::Tracking
