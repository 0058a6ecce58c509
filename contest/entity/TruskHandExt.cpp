/*
 * Translates between battle moves and hands with explicit switches, so neither direction casts one
 * enum's number to the other.
 */
#include "contest/entity/TruskHandExt.h"

namespace Korvane::Entity::Game {

TruskHand TruskHandExt::ToTruskHand(BattleMove move) {
    switch (move) {
        case BattleMove::Rock: return TruskHand::rock;
        case BattleMove::Paper: return TruskHand::paper;
        case BattleMove::Scissors: return TruskHand::scissors;
    }
    return TruskHand::NoChoice;
}

// Gives one hand per move in the same order, with NoChoice holding the place of an unknown move;
// an empty list gives an empty list.
std::vector<TruskHand> TruskHandExt::ToTruskHands(const std::vector<BattleMove>& moves) {
    std::vector<TruskHand> out;
    out.reserve(moves.size());
    for (auto move : moves) out.push_back(ToTruskHand(move));
    return out;
}

std::optional<BattleMove> TruskHandExt::ToBattleMove(TruskHand hand) {
    switch (hand) {
        case TruskHand::rock: return BattleMove::Rock;
        case TruskHand::paper: return BattleMove::Paper;
        case TruskHand::scissors: return BattleMove::Scissors;
        case TruskHand::NoChoice: break;
    }
    return std::nullopt;
}

}  // namespace Korvane::Entity::Game
