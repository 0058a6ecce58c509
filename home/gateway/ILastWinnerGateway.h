#pragma once
#include <functional>
#include <optional>

#include "home/entity/LastWinnerEntity.h"

namespace Korvane::Gateway {

// The winner of the last public contest.
class ILastWinnerGateway {
public:
    using Callback = std::function<void(const std::optional<Entity::LastWinnerEntity>&)>;
    virtual ~ILastWinnerGateway() = default;
    // The callback receives the winner, or none when none could be read (after one immediate retry).
    virtual void RetrieveLast(Callback callback) = 0;
};

}  // namespace Korvane::Gateway
