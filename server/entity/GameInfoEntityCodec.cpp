/*
 * Reads a contest record from JSON leniently and writes it back in a fixed member order. Read
 * builds the record through small helpers that replace an unusable member by a default, while the
 * nested lobby, media and prizes become empty optionals when they are not objects. ReadText and
 * WriteText add parsing and serialising around Read and Write. Input is refused outright when the
 * text is not JSON or the value is not an object.
 */
#include "server/entity/GameInfoEntityCodec.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/AsciiText.h"
#include "engine/core/IsoDateTime.h"
#include "engine/json/Json.h"

namespace Korvane::Entity {
namespace {

using Engine::Json;

std::string Text(const nlohmann::json& object, std::string_view name) {
    return Json::String(object, name).value_or("");
}

// Values beyond 32 bits are clamped, not wrapped: 3000000000 becomes 2147483647. A missing or
// unreadable member gives 0.
int32_t Int32(const nlohmann::json& object, std::string_view name) {
    auto value = Json::Int(object, name).value_or(0);
    if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

// A missing member and a text that does not parse both give the default id, so the caller cannot
// tell them apart.
Engine::Guid GuidMember(const nlohmann::json& object, std::string_view name) {
    auto text = Json::String(object, name);
    if (!text) return Engine::Guid{};
    return Engine::Guid::Parse(*text).value_or(Engine::Guid{});
}

// A nested object member; none when it is missing, null or not an object.
const nlohmann::json* Object(const nlohmann::json& object, std::string_view name) {
    const auto* member = Json::Member(object, name);
    return member && member->is_object() ? member : nullptr;
}

// Accepts the category as name or number and falls back to Cash: "OTHER", "1" and 1 give Other,
// while 2, "gift" or a missing member give Cash.
PrizeCategory Category(const nlohmann::json& object) {
    const auto* member = Json::Member(object, "category");
    if (!member) return PrizeCategory::Cash;
    if (member->is_string()) {
        std::string text = member->get<std::string>();
        if (Engine::AsciiText::EqualsIgnoreCase(text, "other") || text == "1") return PrizeCategory::Other;
        return PrizeCategory::Cash;
    }
    // Reads the member again through its parent, so that a number, null or another type follows
    // the defaults of Int32.
    return Int32(object, "category") == 1 ? PrizeCategory::Other : PrizeCategory::Cash;
}

std::optional<LobbyInfo> ReadLobby(const nlohmann::json& object) {
    const auto* lobby = Object(object, "lobbyInfo");
    if (!lobby) return std::nullopt;
    // A lobby object without usable members still yields a LobbyInfo, with the default id and
    // zeros; none is returned just for a member that is missing or not an object.
    return LobbyInfo(GuidMember(*lobby, "id"), Int32(*lobby, "durationInSeconds"), Int32(*lobby, "maxPlayers"));
}

std::optional<MediaInfo> ReadMedia(const nlohmann::json& object) {
    const auto* media = Object(object, "mediaInfo");
    if (!media) return std::nullopt;
    MediaInfo info;
    info.LobbyImageUrl = Text(*media, "lobbyImageUrl");
    info.GameFinishedImageUrl = Text(*media, "gameFinishedImageUrl");
    info.BackgroundImageUrl = Text(*media, "backgroundImageUrl");
    info.DashboardImageUrl = Text(*media, "dashboardImageUrl");
    return info;
}

std::optional<PrizeEntity> ReadPrize(const nlohmann::json& object) {
    const auto* prize = Object(object, "mainPrize");
    if (!prize) return std::nullopt;
    PrizeEntity entity(Category(*prize), Text(*prize, "name"), Text(*prize, "description"),
                       Text(*prize, "claimInstructions"), Text(*prize, "moreInfoUrl"));
    // Not a constructor argument, so it has to be set on the finished entity.
    entity.ClaimInstructionsCategory = Text(*prize, "claimInstructionsCategory");
    return entity;
}

std::optional<ConsolationPrizeEntity> ReadConsolation(const nlohmann::json& object) {
    const auto* prize = Object(object, "consolationPrize");
    if (!prize) return std::nullopt;
    ConsolationPrizeEntity entity(Category(*prize), Text(*prize, "name"), Text(*prize, "description"),
                                  Text(*prize, "claimInstructions"), Int32(*prize, "amountOfWinners"),
                                  Text(*prize, "moreInfoUrl"));
    entity.ClaimInstructionsCategory = Text(*prize, "claimInstructionsCategory");
    return entity;
}

// Leaves ClaimInstructionsCategory to the caller, because the consolation prize puts
// AmountOfWinners before it and ordered_json keeps members in the order they are added.
nlohmann::ordered_json WritePrizeMembers(const PrizeEntity& prize) {
    nlohmann::ordered_json out;
    out["Category"] = static_cast<int>(prize.Category());
    out["Name"] = prize.Name();
    out["Description"] = prize.Description();
    out["ClaimInstructions"] = prize.ClaimInstructions();
    out["MoreInfoUrl"] = prize.MoreInfoUrl();
    return out;
}

}  // namespace

std::optional<GameInfoEntity> GameInfoEntityCodec::Read(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    DateTime date = ZeroDateTime;
    // A missing or unparseable date gives ZeroDateTime, and the record is still returned.
    if (auto text = Json::String(value, "date")) date = IsoDateTime::Parse(*text).value_or(ZeroDateTime);
    return GameInfoEntity(GuidMember(value, "id"), Text(value, "tenantId"), ReadLobby(value), date,
                          Text(value, "termsUrl"), ReadMedia(value), ReadPrize(value), ReadConsolation(value),
                          Text(value, "branchName"), Json::String(value, "gameStatus"));
}

std::optional<GameInfoEntity> GameInfoEntityCodec::ReadText(std::string_view text) {
    auto parsed = Json::Parse(text);
    if (!parsed) return std::nullopt;
    return Read(*parsed);
}

nlohmann::ordered_json GameInfoEntityCodec::Write(const GameInfoEntity& game) {
    nlohmann::ordered_json out;
    out["Id"] = game.Id().ToString();
    if (const auto& lobby = game.LobbyInfo()) {
        out["LobbyInfo"] = {{"Id", lobby->Id().ToString()},
                            {"DurationInSeconds", lobby->DurationInSeconds()},
                            {"MaxPlayers", lobby->MaxPlayers()}};
    } else {
        // Null is written explicitly, so the member is present even when the lobby record is
        // missing.
        out["LobbyInfo"] = nullptr;
    }
    // Derived from the lobby record and not read back by Read; the empty id when there is no
    // lobby.
    out["LobbyId"] = game.LobbyId().ToString();
    out["TenantId"] = game.TenantId();
    if (const auto& media = game.MediaInfo()) {
        out["MediaInfo"] = {{"LobbyImageUrl", media->LobbyImageUrl},
                            {"GameFinishedImageUrl", media->GameFinishedImageUrl},
                            {"BackgroundImageUrl", media->BackgroundImageUrl},
                            {"DashboardImageUrl", media->DashboardImageUrl}};
    } else {
        out["MediaInfo"] = nullptr;
    }
    if (const auto& prize = game.MainPrize()) {
        auto members = WritePrizeMembers(*prize);
        members["ClaimInstructionsCategory"] = prize->ClaimInstructionsCategory;
        out["MainPrize"] = std::move(members);
    } else {
        out["MainPrize"] = nullptr;
    }
    if (const auto& prize = game.ConsolationPrize()) {
        auto members = WritePrizeMembers(*prize);
        members["AmountOfWinners"] = prize->AmountOfWinners();
        members["ClaimInstructionsCategory"] = prize->ClaimInstructionsCategory;
        out["ConsolationPrize"] = std::move(members);
    } else {
        out["ConsolationPrize"] = nullptr;
    }
    out["Date"] = IsoDateTime::FormatUtc(game.Date());
    out["TermsUrl"] = game.TermsUrl();
    out["BranchName"] = game.BranchName();
    // The mapped number is written, not the server's text: "Starting" gives 3, a missing or
    // unknown text 0.
    out["GameStatus"] = static_cast<int>(game.GameStatus());
    return out;
}

std::string GameInfoEntityCodec::WriteText(const GameInfoEntity& game) { return Write(game).dump(); }

}  // namespace Korvane::Entity
