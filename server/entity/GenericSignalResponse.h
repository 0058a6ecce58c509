#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace Korvane::Gateway::Communication::MicroServices {

// The reply of "move", "nextMatch" and the extra-life decisions; status 1 is success.
struct GenericSignalResponse {
    int32_t status = 0;
    std::optional<std::string> message;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
