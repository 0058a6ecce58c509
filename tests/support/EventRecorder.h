#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Subscription.h"
#include "telemetry/interactor/IReportEvent.h"

namespace TestSupport {

// Records every event reported on the bus while it lives, so that tests assert on names ("E280"), parameters
// and types. An event's name is its "eventName", or its "actionName" for an action.
class EventRecorder {
public:
    using TelemetricData = Korvane::Interactor::Tracking::TelemetricData;
    using TelemetryEventType = Korvane::Entity::Telemetry::TelemetryEventType;

    explicit EventRecorder(const Korvane::Interactor::Tracking::IReportEvent& bus);
    ~EventRecorder();
    EventRecorder(const EventRecorder&) = delete;
    EventRecorder& operator=(const EventRecorder&) = delete;

    static std::optional<std::string> NameOf(const TelemetricData& event);
    // A parameter as text; none when it is missing or absent (no log line).
    static std::optional<std::string> TextOf(const TelemetricData& event, std::string_view parameterName);

    std::vector<std::string> Names() const;
    size_t Count() const { return events.size(); }
    size_t Count(std::string_view name) const;
    bool Has(std::string_view name) const { return Count(name) > 0; }
    // The first and the last event of that name; nullptr when there is none.
    const TelemetricData* First(std::string_view name) const;
    const TelemetricData* Last(std::string_view name) const;
    // True when an event of that name and type carries parameterName = parameterValue (for the two-text form:
    // "parameterName" and "parameterValue"; for an action: "actionParameter").
    bool HasWith(std::string_view name, TelemetryEventType type, std::string_view parameterName,
                 std::string_view parameterValue) const;
    void Clear() { events.clear(); }

    std::vector<TelemetricData> events;

private:
    Engine::Subscription subscription;
};

}  // namespace TestSupport
