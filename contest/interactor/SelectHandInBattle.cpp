/*
 * Translates the picked hand into the gateway's move type and leaves it there; Setup must have
 * supplied the gateway before Select is called.
 */
#include "contest/interactor/SelectHandInBattle.h"

#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Interactor::Game {

using Entity::Game::TruskHand;
using Entity::Gameplay::MoveType;

void SelectHandInBattle::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::IMatchServiceGateway>());
}

void SelectHandInBattle::Select(TruskHand hand) {
    switch (hand) {
        case TruskHand::rock: match->SetMoveToSendWhenCountdownFinished(MoveType::Rock); break;
        case TruskHand::paper: match->SetMoveToSendWhenCountdownFinished(MoveType::Paper); break;
        case TruskHand::scissors: match->SetMoveToSendWhenCountdownFinished(MoveType::Scissors); break;
        // Passed on explicitly so that withdrawing a choice replaces a hand set earlier.
        case TruskHand::NoChoice: match->SetMoveToSendWhenCountdownFinished(MoveType::Na); break;
        // A value outside the four above leaves the gateway's move as it was.
        default: break;
    }
}

}  // namespace Korvane::Interactor::Game
