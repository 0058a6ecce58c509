#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Guid.h"
#include "server/entity/MatchChangedRawData.h"
#include "server/entity/MatchContextData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// A battle signal ("MatchFound", "MatchStateChange") seen from the local player, with its battle and contest ids.
struct MatchChangedData {
    MatchContextData matchContext;
    Engine::Guid matchId;
    Engine::Guid gameId;

    // None, with the reason in `error`, when the context is missing or unreadable or an id is not a GUID.
    static std::optional<MatchChangedData> From(const MatchChangedRawData& raw, std::string_view localPlayerId,
                                                std::string* error = nullptr);
    // From a battle already seen from the local player: battle id and contest id from the context.
    static MatchChangedData FromContext(const MatchContextData& context);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
