/*
 * Converts a raw contest into its typed form by copying each member except the status, where a
 * missing text is treated as "" and becomes Na.
 */
#include "server/entity/GameInfoData.h"

#include "server/entity/GameStatusText.h"

namespace Korvane::Gateway::Communication::MicroServices {

GameInfoData GameInfoData::From(const GameInfoRawData& raw) {
    GameInfoData data;
    data.startAt = raw.startAt;
    data.prizes = raw.prizes;
    data.status = GameStatusText::FromRaw(raw.status.value_or(""));
    data.startIn = raw.startIn;
    data.id = raw.id;
    return data;
}

}  // namespace Korvane::Gateway::Communication::MicroServices
