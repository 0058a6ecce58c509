/*
 * Copies each event the bus reports into a list and answers questions about it by name, type and
 * parameter. The constructor subscribes and the destructor disposes of the subscription, whose
 * callback holds this object's address. Lookups scan the list in arrival order and take an event's
 * name from NameOf, which reads it through TextOf.
 */
#include "tests/support/EventRecorder.h"

namespace TestSupport {

EventRecorder::EventRecorder(const Korvane::Interactor::Tracking::IReportEvent& bus)
    : subscription(bus.OnEventReported().Subscribe([this](const TelemetricData& e) { events.push_back(e); })) {}

EventRecorder::~EventRecorder() { subscription.Dispose(); }

// A parameter that holds something other than a string gives nullopt, just like a missing one.
std::optional<std::string> EventRecorder::TextOf(const TelemetricData& event, std::string_view parameterName) {
    const auto* value = event.Find(parameterName);
    if (!value) return std::nullopt;
    if (const auto* text = std::get_if<std::string>(value)) return *text;
    return std::nullopt;
}

std::optional<std::string> EventRecorder::NameOf(const TelemetricData& event) {
    if (event.Type == TelemetryEventType::Action) return TextOf(event, "actionName");
    return TextOf(event, "eventName");
}

std::vector<std::string> EventRecorder::Names() const {
    std::vector<std::string> out;
    // The placeholder keeps one entry per event, so positions match those in events.
    for (const auto& e : events) out.push_back(NameOf(e).value_or("<none>"));
    return out;
}

size_t EventRecorder::Count(std::string_view name) const {
    size_t n = 0;
    // An empty optional equals no text, so an event without a name is never counted, even for "".
    for (const auto& e : events) n += NameOf(e) == name ? 1 : 0;
    return n;
}

// The pointer leads into events, so a newly recorded event or Clear can invalidate it.
const EventRecorder::TelemetricData* EventRecorder::First(std::string_view name) const {
    for (const auto& e : events) {
        if (NameOf(e) == name) return &e;
    }
    return nullptr;
}

const EventRecorder::TelemetricData* EventRecorder::Last(std::string_view name) const {
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (NameOf(*it) == name) return &*it;
    }
    return nullptr;
}

bool EventRecorder::HasWith(std::string_view name, TelemetryEventType type, std::string_view parameterName,
                            std::string_view parameterValue) const {
    for (const auto& e : events) {
        if (e.Type != type || NameOf(e) != name) continue;
        if (type == TelemetryEventType::Action) {
            if (parameterName == "actionParameter" && TextOf(e, "actionParameter") == parameterValue) return true;
            continue;
        }
        // Either form matches "level" = "3": the pair parameterName "level" with parameterValue
        // "3", or a parameter itself called "level" holding "3".
        if (TextOf(e, "parameterName") == parameterName && TextOf(e, "parameterValue") == parameterValue) return true;
        if (TextOf(e, parameterName) == parameterValue) return true;
    }
    return false;
}

}  // namespace TestSupport
