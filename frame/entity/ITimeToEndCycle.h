#pragma once
#include "engine/core/DateTime.h"

namespace Korvane::Entity {

// Something that ends at a known time: the running week's prize of the global wall, as the countdown widget
// reads it (zero or negative once its end has passed).
class ITimeToEndCycle {
public:
    virtual ~ITimeToEndCycle() = default;
    virtual TimeSpan TimeToEndCycle() const = 0;
};

}  // namespace Korvane::Entity
