/*
 * Joins a fixed folder prefix to the month code that DateExtensions derives from the clock's UTC
 * time, so both paths switch together when the UTC month changes.
 */
#pragma once
#include <string>

#include "engine/core/IClock.h"
#include "frame/entity/DateExtensions.h"

namespace Korvane::Entity {

// Month-based storage paths.
class DbPaths {
public:
    static std::string LeadboardCurrentMonth(const Engine::IClock& clock) {
        return "leaderboards/" + DateExtensions::CurrentMonthYearCode(clock);
    }
    static std::string LeadboardLastMonth(const Engine::IClock& clock) {
        return "leaderboards/" + DateExtensions::LastMonthYearCode(clock);
    }
};

}  // namespace Korvane::Entity
