// Reading and writing of the local scheduler's file.
#include <nlohmann/json.hpp>

#include "engine/device/LocalNotificationStore.h"
#include "engine/json/Json.h"

namespace Engine {

std::string LocalNotificationStore::ToJson(const LocalNotificationStore& store) {
    nlohmann::ordered_json root;
    root["lastId"] = store.lastId;
    // This reference points into root, and ordered_json keeps its members in a vector, so adding
    // another member to root after this line could leave it dangling. Write lastId and other
    // members before it.
    auto& entries = root["entries"] = nlohmann::ordered_json::array();
    for (const auto& e : store.entries) {
        nlohmann::ordered_json item;
        item["id"] = e.id;
        item["channel"] = e.channel;
        item["fireTimeUtcMs"] = e.fireTimeUtcMs;
        item["title"] = e.title;
        item["text"] = e.text;
        // Null stands for no data, which keeps it apart from an empty text. FromJson takes a
        // string here and leaves the field none for null.
        item["data"] = e.data ? nlohmann::ordered_json(*e.data) : nlohmann::ordered_json(nullptr);
        item["largeIcon"] = e.largeIcon;
        entries.push_back(std::move(item));
    }
    return root.dump();
}

std::optional<LocalNotificationStore> LocalNotificationStore::FromJson(std::string_view text) {
    auto root = Json::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    LocalNotificationStore store;
    auto lastId = Json::Int(*root, "lastId");
    const auto* entries = Json::Member(*root, "entries");
    // The range is checked on the 64-bit value, before the cast to int could change it. A lastId
    // of 0 is valid.
    if (!lastId || *lastId < 0 || *lastId > INT32_MAX || !entries || !entries->is_array()) return std::nullopt;
    store.lastId = static_cast<int>(*lastId);
    for (const auto& item : *entries) {
        if (!item.is_object()) return std::nullopt;
        StoredLocalNotification e;
        auto id = Json::Int(item, "id");
        auto fire = Json::Int(item, "fireTimeUtcMs");
        // Ids run from 1 to lastId, and one bad entry rejects the whole text: with lastId 5, an
        // entry with id 6 makes the result none.
        if (!id || *id <= 0 || *id > store.lastId || !fire) return std::nullopt;
        e.id = static_cast<int>(*id);
        e.fireTimeUtcMs = *fire;
        // Missing texts become empty instead of failing, unlike the id and the fire time.
        e.channel = Json::String(item, "channel").value_or("");
        e.title = Json::String(item, "title").value_or("");
        e.text = Json::String(item, "text").value_or("");
        const auto* data = Json::Member(item, "data");
        // A number is not turned into text here, as Json::String would do.
        if (data != nullptr && data->is_string()) e.data = data->get<std::string>();
        e.largeIcon = Json::String(item, "largeIcon").value_or("");
        store.entries.push_back(std::move(e));
    }
    return store;
}

}  // namespace Engine
