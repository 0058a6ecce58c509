// The JSON writing of the seven envelope kinds: members under their exact names in declared order, absent
// values as null, dates in ISO 8601 (local ones with their offset, UTC ones with "Z"), spans as
// [-][d.]hh:mm:ss[.fffffff]. Text that is not valid UTF-8 is written with U+FFFD in place of the bad bytes.
#include <nlohmann/json.hpp>

#include "engine/core/TaggedLog.h"
#include "engine/core/IsoDateTime.h"
#include "telemetry/entity/TelemetryModel/KindEnvelope.h"
#include "telemetry/entity/TimeSpanText.h"

namespace Korvane::Entity::TelemetryModel {
namespace {

constexpr Engine::TaggedLog ClassLog{"Telemetry"};

using Json = nlohmann::ordered_json;

// An absent text becomes null, while an empty one stays "".
Json Text(const std::optional<std::string>& text) { return text ? Json(*text) : Json(nullptr); }

Json Map(const TextMap& map) {
    // Starting from an object makes an empty map come out as {}; a default Json would be written
    // as null.
    Json out = Json::object();
    for (const auto& [key, value] : map.Entries()) out[key] = Text(value);
    return out;
}

Json Map(const NumberMap& map) {
    Json out = Json::object();
    // JSON has no form for NaN or infinity, so the library writes such a number as null.
    for (const auto& [key, value] : map.Entries()) out[key] = value;
    return out;
}

// Keeps a map that was never created (null) apart from one that is merely empty ({}).
Json Map(const std::optional<NumberMap>& map) { return map ? Map(*map) : Json(nullptr); }

Json Span(TimeSpan span) { return Telemetry::TimeSpanText::Format(span); }

Json Date(DateTime time) { return IsoDateTime::FormatUtc(time); }

// The variant decides the form: a local time is written with its own stored offset, and otherwise
// the UTC overload above takes over.
Json Date(const EnvelopeTime& time) {
    if (const auto* local = std::get_if<LocalDateTime>(&time)) {
        return IsoDateTime::FormatWithOffset(local->Instant, local->Offset);
    }
    return Date(std::get<DateTime>(time));
}

// There is one overload per payload kind, and ToPayload selects it by the type of its baseData. A
// default Json turns into an object at the first assignment, and ordered_json keeps the order of
// these assignments in the output, so moving a line changes the text.
Json BaseData(const EventBaseData& d) {
    Json out;
    out["name"] = Text(d.name);
    out["id"] = Text(d.id);
    out["properties"] = Map(d.properties);
    out["measurements"] = Map(d.measurements);
    return out;
}

Json BaseData(const ExceptionBaseData& d) {
    // Created as an array so that a payload without exceptions gives [] instead of null.
    Json exceptions = Json::array();
    for (const auto& e : d.exceptions) {
        Json item;
        item["message"] = Text(e.message);
        item["typeName"] = Text(e.typeName);
        exceptions.push_back(std::move(item));
    }
    Json out;
    out["exceptions"] = std::move(exceptions);
    out["properties"] = Map(d.properties);
    out["problemId"] = Text(d.problemId);
    return out;
}

Json BaseData(const CorrelationBaseData& d) {
    Json out;
    out["name"] = Text(d.name);
    out["id"] = Text(d.id);
    out["duration"] = Span(d.duration);
    // This is the payload's own time, separate from the one ToPayload writes on the envelope.
    out["time"] = Date(d.time);
    out["responseCode"] = Text(d.responseCode);
    out["properties"] = Map(d.properties);
    out["measurements"] = Map(d.measurements);
    return out;
}

Json BaseData(const PageViewBaseData& d) {
    Json out;
    out["name"] = Text(d.name);
    out["properties"] = Map(d.properties);
    out["measurements"] = Map(d.measurements);
    out["id"] = Text(d.id);
    out["url"] = Text(d.url);
    out["duration"] = Span(d.duration);
    return out;
}

Json BaseData(const MetricBaseData& d) {
    Json metrics = Json::array();
    for (const auto& m : d.metrics) {
        Json item;
        item["name"] = Text(m.name);
        item["value"] = m.value;
        item["kind"] = m.kind;
        item["count"] = m.count;
        // Here min precedes max, while the Metric constructor is called with Max before Min.
        item["min"] = m.min;
        item["max"] = m.max;
        item["stdDev"] = m.stdDev;
        metrics.push_back(std::move(item));
    }
    Json out;
    out["metrics"] = std::move(metrics);
    out["properties"] = Map(d.properties);
    return out;
}

Json BaseData(const RequestBaseData& d) {
    Json out;
    out["name"] = Text(d.name);
    out["properties"] = Map(d.properties);
    out["measurements"] = Map(d.measurements);
    out["id"] = Text(d.id);
    out["url"] = Text(d.url);
    out["duration"] = Span(d.duration);
    out["responseCode"] = Text(d.responseCode);
    out["success"] = d.success;
    return out;
}

Json BaseData(const MessageBaseData& d) {
    Json out;
    out["name"] = Text(d.name);
    out["properties"] = Map(d.properties);
    out["measurements"] = Map(d.measurements);
    out["message"] = Text(d.message);
    return out;
}

}  // namespace

template <class B>
std::optional<std::string> KindEnvelope<B>::ToPayload() const {
    // An absent key and an empty one are treated alike: the error is logged and the caller gets
    // nullopt instead of a text.
    if (!iKey || iKey->empty()) {
        ClassLog.Error("An instrumentation key is required to generate a payload");
        return std::nullopt;
    }
    Json out;
    out["iKey"] = *iKey;
    out["time"] = Date(time);
    out["name"] = Text(name);
    out["tags"] = Map(tags);
    Json payload;
    payload["baseType"] = data.baseType;
    payload["baseData"] = BaseData(data.baseData);
    out["data"] = std::move(payload);
    // An indent of -1 puts everything on one line. The replace handler matters because dump
    // otherwise throws on invalid UTF-8.
    return out.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// The body of ToPayload is defined in this source file, so each kind must be instantiated here for
// other sources to link against it. A new kind needs a line here and a BaseData overload above.
template class KindEnvelope<EventBaseData>;
template class KindEnvelope<ExceptionBaseData>;
template class KindEnvelope<CorrelationBaseData>;
template class KindEnvelope<PageViewBaseData>;
template class KindEnvelope<MetricBaseData>;
template class KindEnvelope<RequestBaseData>;
template class KindEnvelope<MessageBaseData>;

}  // namespace Korvane::Entity::TelemetryModel
