// Reading of the wall replies.
#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/json/Guid.h"
#include "engine/json/Json.h"
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"

namespace Korvane::Gateway::Leaderboards {

namespace {

using Engine::Json;
using Self = SelectedLeaderboardServerGateway;

// A missing member and a member of another kind, JSON null included, both come back as null, so
// callers need just one test.
const nlohmann::json* ObjectMember(const nlohmann::json& object, std::string_view name) {
    const nlohmann::json* member = Json::Member(object, name);
    return member && member->is_object() ? member : nullptr;
}

// No gap makes a row fail: missing numbers become 0 and missing names empty text. UserName and
// ProfilePhoto stay unset instead, so Convert can hand their absence on to the row.
Self::Player ReadPlayer(const nlohmann::json& object) {
    Self::Player p;
    p.UserName = Json::String(object, "UserName");
    p.TotalVictories = Json::Int(object, "TotalVictories").value_or(0);
    p.Rank = Json::Int(object, "Rank").value_or(0);
    p.FirstName = Json::String(object, "FirstName").value_or("");
    p.LastName = Json::String(object, "LastName").value_or("");
    p.ProfilePhoto = Json::String(object, "ProfilePhoto");
    auto id = Json::String(object, "Id");
    // Parsing and printing again brings the id to one spelling; a missing or unparsable id ends as
    // the all-zero GUID.
    p.Id = (id ? Engine::Guid::Parse(*id) : std::nullopt).value_or(Engine::Guid{}).ToString();
    return p;
}

}  // namespace

// There are three outcomes: nullopt for a body that is no JSON object, an empty result when it has
// no Records object, and filled records otherwise. ReadPage reports the first as an error and
// takes the second as a page without rows.
std::optional<Self::AllLeaderBoardData> Self::Read(std::string_view body) {
    auto root = Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    AllLeaderBoardData out;
    const nlohmann::json* records = ObjectMember(*root, "Records");
    if (!records) return out;
    Records r;
    if (const nlohmann::json* players = Json::Member(*records, "Players"); players && players->is_array()) {
        for (const auto& player : *players) {
            // Elements that are no objects are skipped, so Players can be shorter than the array
            // sent.
            if (player.is_object()) r.Players.push_back(ReadPlayer(player));
        }
    }
    if (const nlohmann::json* paging = ObjectMember(*records, "PaginationInfo")) {
        r.PaginationInfo.Page = Json::Int(*paging, "Page").value_or(0);
        r.PaginationInfo.PageSize = Json::Int(*paging, "PageSize").value_or(0);
        r.PaginationInfo.Total = Json::Int(*paging, "Total").value_or(0);
    }
    r.Prize = Json::String(*records, "Prize").value_or("");
    if (auto expired = Json::String(*records, "ExpiredAt")) r.ExpiredAt = Engine::IsoDateTime::Parse(*expired);
    // These two belong to the asking player, not to a row; ReadPosition takes them for the own
    // position.
    r.TotalVictories = Json::Int(*records, "TotalVictories").value_or(0);
    r.Rank = Json::Int(*records, "Rank").value_or(0);
    out.Records = std::move(r);
    return out;
}

}  // namespace Korvane::Gateway::Leaderboards
