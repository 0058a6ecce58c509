// Reading and writing of the stored map of named local notifications.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "telemetry/interactor/NotificationScheduledIds.h"

namespace Korvane::Interactor::MobileNotifications {

std::string NotificationScheduledIds::ToJson(const NotificationScheduledIds& value) {
    // The ordered variant keeps the keys in insertion order, so "notificationId" is written before
    // "scheduledId".
    nlohmann::ordered_json root;
    // The list is created before the loop, so an empty map still becomes {"ids":[]}, which
    // FromJson accepts.
    auto& ids = root["ids"] = nlohmann::ordered_json::array();
    for (const auto& entry : value.ids) {
        nlohmann::ordered_json item;
        item["notificationId"] = entry.notificationId;
        item["scheduledId"] = entry.scheduledId;
        ids.push_back(std::move(item));
    }
    return root.dump();
}

std::optional<NotificationScheduledIds> NotificationScheduledIds::FromJson(std::string_view text) {
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    const auto* ids = Engine::Json::Member(*root, "ids");
    if (ids == nullptr || !ids->is_array()) return std::nullopt;
    NotificationScheduledIds value;
    for (const auto& item : *ids) {
        // One bad entry rejects the whole text; a partly read map is never returned. Repeated
        // names are kept as separate entries in their order.
        if (!item.is_object()) return std::nullopt;
        auto name = Engine::Json::String(item, "notificationId");
        auto scheduled = Engine::Json::Int(item, "scheduledId");
        // The range is checked before narrowing to int: 2147483647 is accepted, while 2147483648
        // makes the result empty instead of wrapping to a negative id.
        if (!name || !scheduled || *scheduled < INT32_MIN || *scheduled > INT32_MAX) return std::nullopt;
        value.ids.emplace_back(*name, static_cast<int>(*scheduled));
    }
    return value;
}

}  // namespace Korvane::Interactor::MobileNotifications
