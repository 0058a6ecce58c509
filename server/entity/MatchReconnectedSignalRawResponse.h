#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "server/entity/MatchContextRawData.h"

namespace Korvane::Interactor::Communication {

// The reply of "ReconnectToMatch": status 1 carries the running battle in `payload`.
struct MatchReconnectedSignalRawResponse {
    int32_t status = 0;
    std::optional<std::string> message;
    std::optional<Gateway::Communication::MicroServices::MatchContextRawData> payload;
};

}  // namespace Korvane::Interactor::Communication
