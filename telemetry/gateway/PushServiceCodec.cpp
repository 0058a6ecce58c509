// Reading and writing of the push library's file and of the push service's requests and answers.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "telemetry/gateway/PushServiceRecords.h"

namespace Korvane::Gateway {

// The key names must stay the same as those FromJson reads, or a saved state comes back as
// defaults.
std::string PushLibraryState::ToJson(const PushLibraryState& state) {
    nlohmann::ordered_json root;
    root["permission"] = state.permission;
    root["subscribed"] = state.subscribed;
    root["pushToken"] = state.pushToken;
    root["pushUserId"] = state.pushUserId;
    return root.dump();
}

// Gives none only when the text is not a JSON object. A single absent field falls back to its
// default, so the rest of the state survives.
std::optional<PushLibraryState> PushLibraryState::FromJson(std::string_view text) {
    auto root = Engine::Json::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    PushLibraryState state;
    const auto permission = Engine::Json::Int(*root, "permission").value_or(0);
    // Only 0 to 2 are accepted before the cast: a stored 3 or -1 becomes 0.
    state.permission = permission >= 0 && permission <= 2 ? static_cast<int>(permission) : 0;
    state.subscribed = Engine::Json::Bool(*root, "subscribed").value_or(false);
    state.pushToken = Engine::Json::String(*root, "pushToken").value_or("");
    state.pushUserId = Engine::Json::String(*root, "pushUserId").value_or("");
    return state;
}

std::string PushDeviceUpdate::ToJson(const PushDeviceUpdate& update) {
    nlohmann::ordered_json root;
    // Created as an object up front, so an update without tags writes {} and not null.
    auto& tags = root["tags"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : update.tags) tags[key] = value;
    // A missing id is written as an explicit null instead of being left out of the object.
    root["externalUserId"] =
        update.externalUserId ? nlohmann::ordered_json(*update.externalUserId) : nlohmann::ordered_json(nullptr);
    root["subscribed"] = update.subscribed;
    return root.dump();
}

std::optional<std::string> ReadPushUserId(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    auto id = Engine::Json::String(*root, "pushUserId");
    // An empty id counts as no id, so a caller that gets a value has a non-empty one.
    if (!id || id->empty()) return std::nullopt;
    return id;
}

// None means the body was not a JSON array; an empty list means it was one without usable entries.
std::optional<std::vector<PushNotificationPayload>> ReadPushNotifications(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    if (!root || !root->is_array()) return std::nullopt;
    std::vector<PushNotificationPayload> list;
    for (const auto& item : *root) {
        // One odd entry does not spoil the rest: [5, {"id":"a"}] gives one notification with the
        // id a and its other texts empty.
        if (!item.is_object()) continue;
        PushNotificationPayload n;
        n.id = Engine::Json::String(item, "id").value_or("");
        n.title = Engine::Json::String(item, "title").value_or("");
        n.body = Engine::Json::String(item, "body").value_or("");
        n.url = Engine::Json::String(item, "url").value_or("");
        if (const auto* data = Engine::Json::Member(item, "data"); data != nullptr && !data->is_null()) {
            // A string is taken as it is, since dump would add quotes around it; other values,
            // such as {"k":1}, are kept as their JSON text.
            n.additionalData = data->is_string() ? data->get<std::string>() : data->dump();
        }
        list.push_back(std::move(n));
    }
    return list;
}

}  // namespace Korvane::Gateway
