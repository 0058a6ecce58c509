// Reading and writing of the stored tenant history.
#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/json/Json.h"
#include "home/entity/TenantHistory.h"

namespace Korvane::Entity::Game {

namespace {
// The zone offset a stamp was written with ("+02:00", "-05:30"; "Z" or none is UTC), so that it is written back
// as it was.
std::chrono::seconds OffsetOf(std::string_view text) {
    // A text shorter than six characters has no room for a sign, two digits, a colon and two
    // digits, and the check keeps the substr start below from wrapping around.
    if (text.size() < 6) return std::chrono::seconds{0};
    const std::string_view tail = text.substr(text.size() - 6);
    // A plain date fills the tail as well: "2021-06-12" ends in "-06-12", whose fourth character
    // is no colon, so it counts as UTC.
    if ((tail[0] != '+' && tail[0] != '-') || tail[3] != ':') return std::chrono::seconds{0};
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : -1; };
    const int h1 = digit(tail[1]), h2 = digit(tail[2]), m1 = digit(tail[4]), m2 = digit(tail[5]);
    if (h1 < 0 || h2 < 0 || m1 < 0 || m2 < 0) return std::chrono::seconds{0};
    // The sign applies to the whole sum: "-05:30" gives 5 * 60 + 30 = 330 minutes and so -19800
    // seconds, while "+02:00" gives 7200.
    const int minutes = (h1 * 10 + h2) * 60 + m1 * 10 + m2;
    return std::chrono::seconds{(tail[0] == '-' ? -minutes : minutes) * 60};
}
}  // namespace

TenantHistoryCollection TenantHistoryCollection::Read(std::string_view text) {
    TenantHistoryCollection out;
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return out;
    const nlohmann::json* list = Engine::Json::Member(*root, "tenantHistory");
    if (!list || !list->is_array()) return out;
    for (const auto& item : *list) {
        if (!item.is_object()) continue;
        auto tenant = Engine::Json::String(item, "tenantId");
        auto stamp = Engine::Json::String(item, "timeStamp");
        if (!tenant || !stamp) continue;
        auto instant = Engine::IsoDateTime::Parse(*stamp);
        if (!instant) continue;
        // The instant alone would lose the zone, so the offset is taken from the same text and
        // kept beside it; Write needs both.
        out.tenantHistory.push_back({*tenant, LocalDateTime{*instant, OffsetOf(*stamp)}});
    }
    return out;
}

std::string TenantHistoryCollection::Write() const {
    // Started as an explicit array, so that an empty history is written as [] and not as null.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const TenantHistory& entry : tenantHistory) {
        list.push_back({{"tenantId", entry.tenantId},
                        {"timeStamp", Engine::IsoDateTime::FormatWithOffset(entry.timeStamp.Instant, entry.timeStamp.Offset)}});
    }
    nlohmann::ordered_json root;
    root["tenantHistory"] = std::move(list);
    return root.dump();
}

}  // namespace Korvane::Entity::Game
