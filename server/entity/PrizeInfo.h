#pragma once
#include <optional>
#include <string>

namespace Korvane::Gateway::Communication::MicroServices {

// One prize of a contest as the lobby payload sends it.
struct PrizeInfo {
    std::optional<std::string> prizePosition;  // "1st" to "5th"
    std::optional<std::string> description;
    std::optional<std::string> id;

    bool operator==(const PrizeInfo&) const = default;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
