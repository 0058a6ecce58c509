// Reading of the private-contest replies.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "home/entity/PrivateGameReplies.h"
#include "server/entity/GameInfoEntityCodec.h"

namespace Korvane::Entity {

namespace {
// Returns a pointer into root, not a copy, so the caller must keep the parsed document alive while
// using it. A failed parse and a root that is no object both give null, which spares the readers
// below their own checks.
const nlohmann::json* Member(const std::optional<nlohmann::json>& root, std::string_view name) {
    if (!root || !root->is_object()) return nullptr;
    return Engine::Json::Member(*root, name);
}
}  // namespace

std::optional<GameInfoEntity> PrivateGameReplies::ReadJoinResponse(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    const nlohmann::json* records = Member(root, "records");
    if (!records || !records->is_object()) return std::nullopt;
    return GameInfoEntityCodec::Read(*records);
}

std::optional<std::string> PrivateGameReplies::ReadFirstError(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    const nlohmann::json* errors = Member(root, "Errors");
    // Only the first entry counts: [5, "x"] gives none, although a text follows.
    if (!errors || !errors->is_array() || errors->empty() || !(*errors)[0].is_string()) return std::nullopt;
    return (*errors)[0].get<std::string>();
}

std::optional<std::vector<GameInfoEntity>> PrivateGameReplies::ReadGameList(std::string_view body) {
    auto root = Engine::Json::Parse(body);
    const nlohmann::json* records = Member(root, "records");
    // An empty array passes and gives an empty list, which callers can tell apart from none.
    if (!records || !records->is_array()) return std::nullopt;
    std::vector<GameInfoEntity> games;
    for (const auto& item : *records) {
        // An entry that cannot be read is dropped without failing the rest, so three records with
        // one unreadable give two games, in their original order.
        if (auto game = GameInfoEntityCodec::Read(item)) games.push_back(std::move(*game));
    }
    return games;
}

}  // namespace Korvane::Entity
