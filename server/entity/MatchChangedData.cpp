/*
 * Checks a raw battle signal and turns it into one seen from the local player, or wraps a battle
 * that is already in that form.
 */
#include "server/entity/MatchChangedData.h"

namespace Korvane::Gateway::Communication::MicroServices {

std::optional<MatchChangedData> MatchChangedData::From(const MatchChangedRawData& raw, std::string_view localPlayerId,
                                                       std::string* error) {
    auto fail = [&](std::string why) -> std::optional<MatchChangedData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (!raw.matchContext) return fail("matchContext is missing");
    std::string why;
    auto context = MatchContextData::From(*raw.matchContext, &why);
    if (!context) return fail("matchContext: " + why);
    // Parse runs only on a text that is present, so the message below can tell a missing id from
    // an unreadable one.
    auto matchId = raw.matchId ? Engine::Guid::Parse(*raw.matchId) : std::nullopt;
    if (!matchId) return fail(raw.matchId ? "matchId is not a GUID" : "matchId is missing");
    auto gameId = raw.gameId ? Engine::Guid::Parse(*raw.gameId) : std::nullopt;
    if (!gameId) return fail(raw.gameId ? "gameId is not a GUID" : "gameId is missing");
    // The context's From leaves player, opponent and result at their defaults, so this must run
    // before the context is moved out.
    MatchContextData::SetRelativeData(*context, localPlayerId);
    return MatchChangedData{std::move(*context), *matchId, *gameId};
}

MatchChangedData MatchChangedData::FromContext(const MatchContextData& context) {
    return MatchChangedData{context, context.id, context.gameId};
}

}  // namespace Korvane::Gateway::Communication::MicroServices
