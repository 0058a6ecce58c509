#pragma once
#include <string_view>

#include "server/entity/GameStatus.h"

namespace Korvane::Gateway::Communication::MicroServices {

// The contest-status words, compared exactly: "N/A", "Not started", "Lobby opened", "Starting", "Started" (also
// "In Progress" and "Match Initialization"), "Finished"; any other text, or none (pass ""), is Na. The hub's contest
// payload, the status query and the contest record all read their status through it.
class GameStatusText {
public:
    static GameStatus FromRaw(std::string_view raw);
};

}  // namespace Korvane::Gateway::Communication::MicroServices
