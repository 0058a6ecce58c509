#pragma once
#include <optional>
#include <string>

namespace Korvane::Gateway {

// Server error texts that the player sees in other words.
class ErrorCodes {
public:
    static std::optional<std::string> GetErrorCopyForUser(const std::optional<std::string>& serverError);
};

}  // namespace Korvane::Gateway
