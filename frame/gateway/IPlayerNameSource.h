#pragma once
#include <optional>
#include <string>

namespace Korvane::Gateway {

// The signed-in player's display name for the toolkit's texts (the share texts' "username" tag); none before
// the profile was read. The server module's user gateway implements it and the composition root binds it.
class IPlayerNameSource {
public:
    virtual ~IPlayerNameSource() = default;
    virtual std::optional<std::string> PlayerDisplayName() const = 0;
};

}  // namespace Korvane::Gateway
