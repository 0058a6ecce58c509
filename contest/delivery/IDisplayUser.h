#pragma once
#include <string>

namespace Korvane::Delivery::Game {

// A player's name and avatar on a contest screen (the home screens' name displayer implements it).
class IDisplayUser {
public:
    virtual ~IDisplayUser() = default;
    virtual void Set(const std::string& displayName, const std::string& avatarUrl) = 0;
};

}  // namespace Korvane::Delivery::Game
