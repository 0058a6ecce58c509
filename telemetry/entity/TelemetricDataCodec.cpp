/*
 * Turns records into JSON and back, singly or as a queue. The writing side goes from WriteQueue
 * through Write to WriteValue; both readers share ReadRecord, which calls ReadValue for each
 * parameter. The JSON does not store which alternative a value had, so reading picks it from the
 * key and the text: a span under "duration" returns as a span, but under another key as text.
 * Failures give nullopt and, when the caller passed an error pointer, a reason.
 */
#include "telemetry/entity/TelemetricDataCodec.h"

#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/json/Json.h"
#include "telemetry/entity/TimeSpanText.h"

namespace Korvane::Interactor::Tracking {
namespace {

using Entity::Telemetry::TelemetryEventType;

nlohmann::ordered_json WriteValue(const TelemetricValue& value) {
    struct Visitor {
        nlohmann::ordered_json operator()(std::monostate) const { return nullptr; }
        nlohmann::ordered_json operator()(const std::string& s) const { return s; }
        nlohmann::ordered_json operator()(Entity::TimeSpan span) const {
            return Entity::Telemetry::TimeSpanText::Format(span);
        }
        nlohmann::ordered_json operator()(Entity::DateTime time) const { return Entity::IsoDateTime::FormatUtc(time); }
        nlohmann::ordered_json operator()(const Entity::LocalDateTime& time) const {
            return Entity::IsoDateTime::FormatWithOffset(time.Instant, time.Offset);
        }
    };
    return std::visit(Visitor{}, value);
}

// Compared exactly, case included: "TIME" is not a date key, so its value stays text.
bool IsDateKey(std::string_view key) { return key == "timeWhenReported" || key == "Time" || key == "time"; }

// The zone offset written at the end of an ISO text, when there is one.
std::optional<std::chrono::seconds> WrittenOffset(const std::string& text) {
    // The sign search starts at the T, so the hyphens of the date are not taken for a minus.
    auto t = text.find('T');
    if (t == std::string::npos) return std::nullopt;
    auto sign = text.find_first_of("+-", t);
    // Needs six characters from the sign on, as in "+02:30"; a text ending in "Z" has no sign and
    // gives no offset.
    if (sign == std::string::npos || text.size() < sign + 6) return std::nullopt;
    int h = (text[sign + 1] - '0') * 10 + (text[sign + 2] - '0');
    int m = (text[sign + 4] - '0') * 10 + (text[sign + 5] - '0');
    // "+02:30" gives 2 * 3600 + 30 * 60 = 9000 seconds; "-05:00" gives -18000 after the sign is
    // applied.
    std::chrono::seconds offset{h * 3600 + m * 60};
    return text[sign] == '-' ? -offset : offset;
}

// A date or duration that does not parse is no error: it falls through and is kept as text.
template <class J>
TelemetricValue ReadValue(const std::string& key, const J& value) {
    if (value.is_null()) return std::monostate{};
    std::string text;
    if (value.is_string()) {
        text = value.template get<std::string>();
    } else {
        text = value.dump();  // numbers, flags and nested values keep their JSON text
    }
    if (IsDateKey(key)) {
        if (auto time = Entity::IsoDateTime::Parse(text)) {
            // A written offset makes a local date-time, so that writing it again can give the
            // offset back; without one the value is a UTC date-time.
            if (auto offset = WrittenOffset(text)) return Entity::LocalDateTime{*time, *offset};
            return *time;
        }
    }
    if (key == "duration") {
        if (auto span = Entity::Telemetry::TimeSpanText::Parse(text)) return *span;
    }
    return text;
}

template <class J>
std::optional<TelemetricData> ReadRecord(const J& value, std::string* error) {
    if (!value.is_object()) {
        if (error) *error = "a queued record is not an object";
        return std::nullopt;
    }
    // Stays 0, the Ui type, when "Type" is missing or not an integer.
    int64_t type = 0;
    if (const J* t = Engine::Json::Member(value, "Type"); t && t->is_number_integer()) {
        type = t->template get<int64_t>();
    }
    // Checked before the cast below, so only 0 to 4 become an event type; 5 is refused. A type
    // added after Correlation needs this bound moved.
    if (type < 0 || type > static_cast<int64_t>(TelemetryEventType::Correlation)) {
        if (error) *error = "unknown record type " + std::to_string(type);
        return std::nullopt;
    }
    std::vector<TelemetricData::Parameter> parameters;
    if (const J* members = Engine::Json::Member(value, "Parameters"); members && members->is_object()) {
        for (auto it = members->begin(); it != members->end(); ++it) {
            parameters.emplace_back(it.key(), ReadValue(it.key(), it.value()));
        }
    }
    return TelemetricData(static_cast<TelemetryEventType>(type), std::move(parameters));
}

}  // namespace

nlohmann::ordered_json TelemetricDataCodec::Write(const TelemetricData& record) {
    // Starts as an object so that a record without parameters is written as {} and not as null.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : record.Parameters()) parameters[key] = WriteValue(value);
    nlohmann::ordered_json out;
    out["Type"] = static_cast<int>(record.Type);
    out["Parameters"] = std::move(parameters);
    return out;
}

// nlohmann::json sorts object keys, so parameters come back in key order here, not in the order
// written; this matters for operator==, which compares the lists in order.
std::optional<TelemetricData> TelemetricDataCodec::Read(const nlohmann::json& value, std::string* error) {
    return ReadRecord(value, error);
}

std::string TelemetricDataCodec::WriteQueue(const std::vector<TelemetricData>& queue) {
    // Starts as an array so that an empty queue gives {"List":[]}.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& record : queue) list.push_back(Write(record));
    nlohmann::ordered_json wrapper;
    wrapper["List"] = std::move(list);
    return wrapper.dump();
}

std::optional<std::vector<TelemetricData>> TelemetricDataCodec::ReadQueue(std::string_view text, std::string* error) {
    // An empty or blank text reads as no value, like "null": an empty queue.
    if (text.find_first_not_of(" \t\r\n") == std::string_view::npos) return std::vector<TelemetricData>{};
    // Ordered, so that parameters keep the order in which they were written.
    auto parsed = Engine::Json::ParseOrdered(text, error);
    if (!parsed) return std::nullopt;
    std::vector<TelemetricData> queue;
    if (parsed->is_null()) return queue;
    if (!parsed->is_object()) {
        if (error) *error = "the stored queue is not an object";
        return std::nullopt;
    }
    const auto* list = Engine::Json::Member(*parsed, "List");
    if (!list || list->is_null()) return queue;
    if (!list->is_array()) {
        if (error) *error = "the stored queue's List is not an array";
        return std::nullopt;
    }
    for (const auto& item : *list) {
        auto record = ReadRecord(item, error);
        // One unreadable record fails the whole read; those already read are dropped with the
        // local queue.
        if (!record) return std::nullopt;
        queue.push_back(std::move(*record));
    }
    return queue;
}

}  // namespace Korvane::Interactor::Tracking
