/*
 * Converts a battle from the server's texts into typed values in two steps. From checks the
 * players and ids and fills the absolute fields; SetRelativeData then derives the local player's
 * view from those fields. A bad player or id rejects the battle, while an unreadable time only
 * falls back to a fixed value.
 */
#include "server/entity/MatchContextData.h"

#include <charconv>
#include <cmath>

#include "engine/core/TaggedLog.h"
#include "server/entity/StringToEnumConvert.h"

namespace Korvane::Gateway::Communication::MicroServices {
namespace {

constexpr Engine::TaggedLog ClassLog{"MatchContextData"};

std::string_view Trim(std::string_view text) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<float> MatchContextData::ParseSeconds(std::string_view text) {
    // Only a text with nothing in it means no time; blanks alone are a text that does not read as a number.
    if (text.empty()) return 0.0f;
    text = Trim(text);
    if (text.empty()) return std::nullopt;
    // from_chars takes no leading plus, so one is dropped here: "+1.5" reads as 1.5.
    if (text.front() == '+') text.remove_prefix(1);
    float value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "1,5" stops at the comma after reading 1 and gives none.
    // from_chars also accepts "inf" and "nan", which the finite check turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::optional<MatchContextData> MatchContextData::From(const MatchContextRawData& raw, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<MatchContextData> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // Gives none for both a missing and an unreadable text; the callers look at the raw member
    // again to word the error.
    auto guid = [](const std::optional<std::string>& text) {
        return text ? Engine::Guid::Parse(*text) : std::nullopt;
    };

    if (!raw.firstPlayer) return fail("firstPlayer is missing");
    if (!raw.secondPlayer) return fail("secondPlayer is missing");
    std::string why;
    auto first = PlayerData::From(*raw.firstPlayer, &why);
    if (!first) return fail("firstPlayer: " + why);
    auto second = PlayerData::From(*raw.secondPlayer, &why);
    if (!second) return fail("secondPlayer: " + why);
    auto id = guid(raw.id);
    if (!id) return fail(raw.id ? "match id is not a GUID" : "match id is missing");
    auto gameId = guid(raw.gameId);
    if (!gameId) return fail(raw.gameId ? "gameId is not a GUID" : "gameId is missing");

    MatchContextData data;
    // A list that was not sent stays none, distinct from an empty one; a single unreadable id
    // rejects the whole battle.
    if (raw.playerIds) {
        std::vector<Engine::Guid> ids;
        ids.reserve(raw.playerIds->size());
        for (const auto& text : *raw.playerIds) {
            auto parsed = Engine::Guid::Parse(text);
            if (!parsed) return fail("playerIds holds a text that is not a GUID");
            ids.push_back(*parsed);
        }
        data.playerIds = std::move(ids);
    }
    data.type = StringToEnumConvert::MatchTypeFromString(raw.type.value_or(""));
    data.resultAbsolute = StringToEnumConvert::MatchResultFromString(raw.result.value_or(""));
    // Stays unknown until SetRelativeData runs, since the local player is not known here.
    data.result = MatchResult::NotKnown;
    data.status = StringToEnumConvert::MatchStatusFromString(raw.status.value_or(""));
    data.totalPlayers = raw.totalPlayers;
    data.id = *id;
    data.firstPlayer = std::move(*first);
    data.secondPlayer = std::move(*second);
    // A missing time becomes empty text and gives 0 without a warning; blanks alone or "abc" take
    // the fallback below.
    const std::string timeText = raw.remainingTime.value_or("");
    if (auto seconds = ParseSeconds(timeText)) {
        data.remainingTime = *seconds;
    } else {
        ClassLog.Warning("It could not parse time: " + timeText);
        data.remainingTime = UnreadableRemainingTime;
    }
    data.gameId = *gameId;
    return data;
}

// Works only from the absolute fields and leaves them untouched, so it can be run again with
// another local id.
void MatchContextData::SetRelativeData(MatchContextData& context, std::string_view localPlayerId) {
    context.result = MatchResult::NotKnown;
    auto local = Engine::Guid::Parse(localPlayerId);
    // An id that does not parse makes this false, which selects the second player's view.
    const bool isFirst = local && *local == context.firstPlayer.id;
    if (isFirst) {
        context.player = context.firstPlayer;
        context.opponent = context.secondPlayer;
    } else {
        context.player = context.secondPlayer;
        context.opponent = context.firstPlayer;
    }
    switch (context.resultAbsolute) {
        case MatchResultAbsolute::FirstPlayerWinner:
            // With FirstPlayerWinner and the local player second, isFirst is false and the result
            // is OpponentWinner.
            context.result = isFirst ? MatchResult::PlayerWinner : MatchResult::OpponentWinner;
            break;
        case MatchResultAbsolute::SecondPlayerWinner:
            context.result = isFirst ? MatchResult::OpponentWinner : MatchResult::PlayerWinner;
            break;
        case MatchResultAbsolute::Draw: context.result = MatchResult::Draw; break;
        case MatchResultAbsolute::NotKnown: break;
    }
}

}  // namespace Korvane::Gateway::Communication::MicroServices
