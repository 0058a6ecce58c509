/*
 * Decides from a single match result whether the player is out, and raises the signal before
 * handing back the regular lives.
 */
#include "contest/interactor/DetectPlayerLivesLocally.h"

namespace Korvane::Interactor::Game {

using namespace Gateway::Communication::MicroServices;

int32_t DetectPlayerLivesLocally::Detect(const MatchContextData& gameContext) {
    const PlayerData& player = gameContext.player;
    const int32_t lives = player.regularGameLife;
    const bool lost = gameContext.result == MatchResult::NotKnown || gameContext.result == MatchResult::OpponentWinner;
    // With goldenGameLife at 1 and not yet redeemed, a loss at 0 regular lives emits nothing.
    const bool noFallback = player.isGoldenLifeRedeemed || player.goldenGameLife == 0;
    if (lost && lives <= 0 && gameContext.type == MatchType::RegularMatch && noFallback) {
        onGameFinishedLocally.OnNext(Engine::Unit{});
    }
    return lives;
}

}  // namespace Korvane::Interactor::Game
