#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Guid.h"

namespace Korvane::Entity {

// The winner of the last public contest as the game service sends it. `Username` is empty when that contest
// had no winner; `Prize` is shown as sent.
struct LastWinnerEntity {
    Engine::Guid Id;
    std::string Username;
    std::string Photo;
    std::string Prize;

    bool operator==(const LastWinnerEntity&) const = default;

    // The reply body read by member name without regard to case; none for an empty body, the literal null and
    // anything that is not a JSON object.
    static std::optional<LastWinnerEntity> Read(std::string_view body);
};

}  // namespace Korvane::Entity
