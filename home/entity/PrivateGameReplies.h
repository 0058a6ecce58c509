#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/entity/GameInfoEntity.h"

namespace Korvane::Entity {

// The replies of the private-contest endpoints, read by member name without regard to case.
struct PrivateGameReplies {
    // "records" of a subscription: the contest, none when the reply holds none (or is unreadable).
    static std::optional<GameInfoEntity> ReadJoinResponse(std::string_view body);
    // The first text of "Errors", none when there is none.
    static std::optional<std::string> ReadFirstError(std::string_view body);
    // "records" of the subscribed list; none when the reply holds no list.
    static std::optional<std::vector<GameInfoEntity>> ReadGameList(std::string_view body);
};

}  // namespace Korvane::Entity
