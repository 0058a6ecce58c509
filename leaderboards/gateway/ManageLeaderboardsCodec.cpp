// Reading of the club replies and writing of the club request bodies.
#include <nlohmann/json.hpp>

#include "engine/json/Guid.h"
#include "engine/json/Json.h"
#include "leaderboards/gateway/ManageLeaderboardsServerGateway.h"

namespace Korvane::Gateway::Leaderboards {

namespace {

using Engine::Json;
using Self = ManageLeaderboardsServerGateway;

// Parsing and printing again gives ids one spelling, so they can be compared as text. A missing or
// unparsable id becomes the text of a default Guid instead of an empty string.
std::string GuidText(const nlohmann::json& object, std::string_view name) {
    auto text = Json::String(object, name);
    return (text ? Engine::Guid::Parse(*text) : std::nullopt).value_or(Engine::Guid{}).ToString();
}

// A template because the Records object and the entries of its list carry the same five members.
// Missing texts become empty, so a club is never rejected for an absent field.
template <class T>
void ReadClub(const nlohmann::json& object, T& into) {
    into.Name = Json::String(object, "Name").value_or("");
    into.Type = Json::String(object, "Type").value_or("");
    into.Pin = Json::String(object, "Pin").value_or("");
    into.CreatedById = GuidText(object, "CreatedById");
    into.Id = GuidText(object, "Id");
}

}  // namespace

// Returns nullopt only when the body is no JSON object. An object without a Records object still
// gives a result, with Records unset, and callers have to check for that.
std::optional<Self::LeaderBoardInfo> Self::Read(std::string_view body) {
    auto root = Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    LeaderBoardInfo out;
    const nlohmann::json* records = Json::Member(*root, "Records");
    if (!records || !records->is_object()) return out;
    Records r;
    ReadClub(*records, r);
    if (const nlohmann::json* list = Json::Member(*records, "Leaderboards"); list && list->is_array()) {
        // Engaged before the loop so that an empty array differs from a missing one:
        // "Leaderboards": [] gives a list of no clubs, which a refresh accepts, while no array
        // leaves it unset, which a refresh reports as an error.
        r.Leaderboards.emplace();
        for (const auto& entry : *list) {
            if (!entry.is_object()) continue;
            Leaderboard club;
            ReadClub(entry, club);
            r.Leaderboards->push_back(std::move(club));
        }
    }
    out.Records = std::move(r);
    return out;
}

std::string Self::TextBody(const std::vector<std::pair<std::string, std::string>>& members) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    for (const auto& [name, value] : members) body[name] = value;
    // Writes compact JSON in the order the members were given. The replace handler turns invalid
    // UTF-8 in a typed name or pin into the replacement character, where the default handler would
    // throw.
    return body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Korvane::Gateway::Leaderboards
