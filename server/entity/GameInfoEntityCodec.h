#pragma once
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "server/entity/GameInfoEntity.h"

namespace Korvane::Entity {

// JSON of a contest record and its nested records. Reading matches member names without regard to case,
// skips members it does not know and treats a member of the wrong type as missing, so malformed input never
// crashes; a prize category is accepted as its number or its name. Writing uses the record's property names
// ("Id", "LobbyInfo", "LobbyId", ...), compact, dates as ISO 8601 UTC text, enumerations as numbers.
class GameInfoEntityCodec {
public:
    // None when the value is not a JSON object.
    static std::optional<GameInfoEntity> Read(const nlohmann::json& value);
    static std::optional<GameInfoEntity> ReadText(std::string_view text);

    static nlohmann::ordered_json Write(const GameInfoEntity& game);
    static std::string WriteText(const GameInfoEntity& game);
};

}  // namespace Korvane::Entity
