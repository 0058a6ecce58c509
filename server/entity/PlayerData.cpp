/*
 * Turns one raw player record into its typed form in a single pass. The checks on the recent moves
 * and the id come first, so a refused record yields a reason and no half-filled player. After them
 * the plain members are copied and the words for moves and hand colour are converted.
 */
#include "server/entity/PlayerData.h"

#include "frame/entity/MoveTypeConvert.h"
#include "server/entity/HandColor.h"

namespace Korvane::Gateway::Communication::MicroServices {

std::optional<PlayerData> PlayerData::From(const PlayerRawData& raw, std::string* error) {
    auto fail = [&](const char* why) -> std::optional<PlayerData> {
        if (error) *error = why;
        return std::nullopt;
    };
    // Absence is refused here, while an empty list passes. If the id is missing too, this is the
    // reason reported. The check also makes the later dereference of recentMoves valid.
    if (!raw.recentMoves) return fail("recentMoves is missing");
    auto id = raw.id ? Engine::Guid::Parse(*raw.id) : std::nullopt;
    if (!id) return fail(raw.id ? "player id is not a GUID" : "player id is missing");

    PlayerData data;
    data.firstName = raw.firstName;
    data.lastName = raw.lastName;
    data.displayName = raw.displayName;
    data.profilePhotoUrl = raw.profilePhoto;
    data.regularGameLife = raw.regularGameLife;
    data.goldenGameLife = raw.goldenGameLife;
    data.matches = raw.numberOfMatchesPlayed;
    data.victories = raw.victories;
    data.isGoldenLifeRedeemed = raw.isGoldenLifeRedeemed;
    data.needAskForRedeemGoldenLife = raw.needAskForRedeemGoldenLife;
    data.recentMoves = Entity::Gameplay::MoveTypeConvert::FromString(*raw.recentMoves);
    // An absent move does not refuse the record; the converter gets an empty word instead.
    data.matchMove = Entity::Gameplay::MoveTypeConvert::FromString(raw.matchMove.value_or(""));
    data.id = *id;
    data.handColor = Entity::HandColor::FromName(raw.handColor.value_or(""));
    return data;
}

}  // namespace Korvane::Gateway::Communication::MicroServices
