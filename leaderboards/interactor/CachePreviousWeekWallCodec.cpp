// Writing and reading of the stored previous-week wall.
#include <nlohmann/json.hpp>

#include "engine/json/Json.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"

namespace Korvane::Interactor::Leaderboards {

namespace {

using Engine::Json;
using nlohmann::ordered_json;

ordered_json Text(const std::optional<std::string>& text) { return text ? ordered_json(*text) : ordered_json(); }

ordered_json Row(const Entity::LeaderboardData& row) {
    ordered_json out = ordered_json::object();
    out["UserId"] = Text(row.UserId);
    out["DisplayName"] = Text(row.DisplayName);
    out["AvatarUrl"] = Text(row.AvatarUrl);
    out["Position"] = row.Position;
    out["Victories"] = row.Victories;
    return out;
}

// A missing member, a null and a value of another type all read as none, so the null that Text
// writes for an absent text comes back as none.
std::optional<std::string> ReadText(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* member = Json::Member(object, name);
    if (!member || !member->is_string()) return std::nullopt;
    return member->get<std::string>();
}

Entity::LeaderboardData ReadRow(const nlohmann::json& object) {
    Entity::LeaderboardData row;
    row.UserId = ReadText(object, "UserId");
    row.DisplayName = ReadText(object, "DisplayName");
    row.AvatarUrl = ReadText(object, "AvatarUrl");
    // A number that can't be read becomes 0; the row itself is still kept.
    row.Position = static_cast<int32_t>(Json::Int(object, "Position").value_or(0));
    row.Victories = static_cast<int32_t>(Json::Int(object, "Victories").value_or(0));
    return row;
}

}  // namespace

std::string CachePreviousWeekWall::Write(const LastWeekWallData& data) {
    ordered_json out = ordered_json::object();
    // Absent rows are written as null and an empty list as [], so the reader can tell the two
    // apart.
    if (data.Data) {
        out["Data"] = ordered_json::array();
        for (const auto& row : *data.Data) out["Data"].push_back(Row(row));
    } else {
        out["Data"] = nullptr;
    }
    out["Position"] = data.Position ? Row(*data.Position) : ordered_json();
    out["EmptyLast"] = data.EmptyLast;
    // The -1 writes everything on one line. The replace handler puts U+FFFD in place of invalid
    // UTF-8, where the default strict handler would throw.
    return out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives none only when the text doesn't parse to an object. Otherwise each member falls back by
// itself: {} yields no rows, no own row and EmptyLast false.
std::optional<CachePreviousWeekWall::LastWeekWallData> CachePreviousWeekWall::ReadStored(std::string_view text) {
    auto root = Json::Parse(text);
    if (!root || !root->is_object()) return std::nullopt;
    LastWeekWallData out;
    if (const nlohmann::json* rows = Json::Member(*root, "Data"); rows && rows->is_array()) {
        // Made before the loop, so a stored [] comes back as an empty list and not as none.
        out.Data.emplace();
        for (const auto& row : *rows) {
            if (row.is_object()) out.Data->push_back(ReadRow(row));
        }
    }
    if (const nlohmann::json* own = Json::Member(*root, "Position"); own && own->is_object()) {
        out.Position = ReadRow(*own);
    }
    out.EmptyLast = Json::Bool(*root, "EmptyLast").value_or(false);
    return out;
}

}  // namespace Korvane::Interactor::Leaderboards
