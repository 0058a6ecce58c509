#pragma once
#include <string>

namespace Korvane::Entity {

// One club the player has joined, as the client keeps it.
struct CustomLeaderboardItem {
    std::string id;  // hyphenated lower-case GUID text; also the id of the club's wall
    std::string name;
    std::string pin;
    bool isAdmin = false;  // the signed-in player created the club

    bool operator==(const CustomLeaderboardItem&) const = default;
};

}  // namespace Korvane::Entity
