#pragma once
#include <optional>
#include <vector>

#include "frame/entity/TruskHand.h"

namespace Korvane::Entity::Game {

// Conversions between battle moves and hands.
class TruskHandExt {
public:
    // Rock, Paper, Scissors keep their number; any other value is NoChoice.
    static TruskHand ToTruskHand(BattleMove move);
    static std::vector<TruskHand> ToTruskHands(const std::vector<BattleMove>& moves);
    // NoChoice (or any other value) has no battle move: none.
    static std::optional<BattleMove> ToBattleMove(TruskHand hand);
};

}  // namespace Korvane::Entity::Game
