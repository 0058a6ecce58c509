/*
 * Turns each analytics call into one JSON object and appends it to a journal file. The public
 * calls all end in Write, which passes the event, the property names and the text values through
 * MaskSecrets and adds the time and the current anonymous id. When the line cannot be written, a
 * warning is logged and the line is dropped; the caller gets no error.
 */
#include "telemetry/gateway/ProductAnalyticsJournal.h"

#include <nlohmann/json.hpp>

#include "engine/core/TaggedLog.h"
#include "engine/core/Redaction.h"
#include "engine/json/Guid.h"
#include "engine/core/IsoDateTime.h"

namespace Korvane::Gateway {
namespace {
constexpr Engine::TaggedLog ClassLog{"ProductAnalytics"};
using Json = nlohmann::ordered_json;
// A missing text becomes JSON null, which stays distinct from an empty string.
Json Text(const std::optional<std::string>& t) { return t ? Json(Engine::Redaction::MaskSecrets(*t)) : Json(nullptr); }
}  // namespace

ProductAnalyticsJournal::ProductAnalyticsJournal(std::filesystem::path dataFolder, const Engine::IClock& c)
    : journal(dataFolder / "analytics" / "product-analytics.jsonl"), clock(c),
      anonymousId(Engine::Guid::NewGuid().ToString()) {}

void ProductAnalyticsJournal::SetToken(const std::string& projectToken) {
    hasToken = !projectToken.empty();
    Write("SetToken", std::nullopt, nullptr);
}

void ProductAnalyticsJournal::Track(const std::optional<std::string>& eventName) { Write("Track", eventName, nullptr); }

void ProductAnalyticsJournal::Track(const std::optional<std::string>& eventName, const std::vector<Property>& properties) {
    Write("Track", eventName, &properties);
}

void ProductAnalyticsJournal::Alias(const std::optional<std::string>& alias) { Write("Alias", alias, nullptr); }

void ProductAnalyticsJournal::Identify(const std::optional<std::string>& userId) { Write("Identify", userId, nullptr); }

void ProductAnalyticsJournal::Reset() {
    // Renewed before the write, so the Reset line already carries the new id.
    anonymousId = Engine::Guid::NewGuid().ToString();
    Write("Reset", std::nullopt, nullptr);
}

void ProductAnalyticsJournal::Write(const char* operation, const std::optional<std::string>& event,
                                    const std::vector<Property>* properties) {
    Json line;
    line["time"] = Entity::IsoDateTime::FormatUtc(Entity::UtcNow(clock));
    line["operation"] = operation;
    line["event"] = Text(event);
    Json props = Json::object();
    if (properties) {
        for (const auto& p : *properties) {
            Json value;
            // The variant holds one alternative at a time, so at most one of these three checks
            // assigns a value. Integers are stored as integers and do not pass through double.
            if (const auto* text = std::get_if<std::string>(&p.value)) value = Engine::Redaction::MaskSecrets(*text);
            if (const auto* integer = std::get_if<int64_t>(&p.value)) value = *integer;
            if (const auto* number = std::get_if<double>(&p.value)) value = *number;
            // Names that are equal after masking share one entry, and the last value wins.
            props[Engine::Redaction::MaskSecrets(p.name)] = std::move(value);
        }
    }
    line["properties"] = std::move(props);
    line["anonymousId"] = anonymousId;
    // Indent -1 keeps the object on a single line, as the journal requires. Bytes that are not
    // valid UTF-8 are replaced, where the default handler would throw.
    if (!journal.Append(line.dump(-1, ' ', false, Json::error_handler_t::replace))) {
        ClassLog.Warning("Could not write the analytics journal");
    }
}

}  // namespace Korvane::Gateway
