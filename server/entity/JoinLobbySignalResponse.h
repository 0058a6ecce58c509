#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/entity/JoinedLobbyRawData.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The reply of "Join"; status 1 is success.
struct JoinLobbySignalResponse {
    int32_t status = 0;
    std::optional<std::string> message;
    std::optional<JoinedLobbyRawData> payload;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
