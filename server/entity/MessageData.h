#pragma once
#include <string>

namespace Korvane::Gateway::Communication::MicroServices {

// One server invocation of the game hub: the invoked method and its first argument as text (an object or array
// as its JSON text, a string as itself, a number or boolean as its text).
struct MessageData {
    std::string name;
    std::string data;

    bool operator==(const MessageData&) const = default;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
