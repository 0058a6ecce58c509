#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Korvane::Entity::Telemetry {

// The text form of a time span in telemetry and in the stored queue: [-][d.]hh:mm:ss[.fffffff], the fraction
// with seven digits when there is one ("00:00:01.5000000").
class TimeSpanText {
public:
    static std::string Format(TimeSpan span);
    static std::optional<TimeSpan> Parse(std::string_view text);
};

}  // namespace Korvane::Entity::Telemetry
