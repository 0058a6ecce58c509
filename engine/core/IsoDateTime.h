#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/DateTime.h"

namespace Engine {

// Reads and writes dates as ISO 8601 text, the form in which the servers send them and the stored records keep
// them. A text ending in "Z", or without a zone, is read as a UTC clock reading; a text with an offset
// ("+02:00") is moved to the UTC instant it names, so that every rule compares true instants.
class IsoDateTime {
public:
    // "2021-06-12", "2021-06-12T20:00", "2021-06-12T20:00:00.1234567Z", "2021-06-12 20:00:00+02:00", ...
    static std::optional<DateTime> Parse(std::string_view text);

    // "2021-06-12T20:00:00Z", with the fractional seconds when there are any ("...:00.5Z").
    static std::string FormatUtc(DateTime time);
    // The clock reading of `time` in a zone `offset` ahead of UTC, with that offset: "2021-06-12T22:00:00+02:00".
    static std::string FormatWithOffset(DateTime time, std::chrono::seconds offset);
};

}  // namespace Engine

namespace Korvane::Entity {
using Engine::IsoDateTime;
}  // namespace Korvane::Entity
