#pragma once
#include <string>

#include "engine/core/DateTime.h"
#include "engine/core/IClock.h"
#include "frame/entity/ITimeToEndCycle.h"

namespace Korvane::Entity {

// The running week's prize of the global wall and the UTC instant its week ends.
class TimedWinnablePrize final : public ITimeToEndCycle {
public:
    TimedWinnablePrize(std::string prize, DateTime endDate, const Engine::IClock* clock = nullptr)
        : prize(std::move(prize)), endDate(endDate), clock(clock) {}

    std::string prize;
    DateTime endDate;

    // The end minus now (UTC); negative once the end has passed. Without a clock of its own it reads the main
    // loop's.
    TimeSpan TimeToEndCycle() const override;

private:
    const Engine::IClock* clock;
};

}  // namespace Korvane::Entity
