/*
 * Shows both players' names and moves as plain text and lets three buttons choose the move to
 * send. Found matches and state changes both lead to the same Show, which rewrites the two labels
 * from the data in the signal. In the other direction, a click hands its move to the match
 * gateway, which is kept from Setup for that purpose.
 */
#include "contest/delivery/OrvintaTestMatchView.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/entity/MoveTypeConvert.h"
#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Delivery::Game {

using Entity::Gameplay::MoveType;

void OrvintaTestMatchView::Inject(Engine::Resolver& resolve) {
    UIView::Inject(resolve);
    Setup(resolve.Get<Interactor::Communication::MicroServices::IMatchServiceGateway>());
}

void OrvintaTestMatchView::Setup(Interactor::Communication::MicroServices::IMatchServiceGateway& match) {
    matchGateway = &match;
    match.OnMatchFound().Subscribe(Life().Guard([this](const MatchContextData& m) { Show(m); }));
    match.OnMatchStateChanged().Subscribe(Life().Guard([this](const MatchContextData& m) { Show(m); }));
    const std::pair<Engine::Button*, MoveType> buttons[] = {
        {rockButton, MoveType::Rock}, {paperButton, MoveType::Paper}, {scissorsButton, MoveType::Scissors}};
    for (auto [button, move] : buttons) {
        // A button left unassigned in the editor is skipped, and the others still work.
        if (!button) continue;
        // The move is captured by value because the loop variable and the array are gone by the
        // time of a click.
        button->OnClick().Subscribe(Life().Guard([this, move](const Engine::Unit&) {
            if (matchGateway) matchGateway->SetMoveToSendWhenCountdownFinished(move);
        }));
    }
}

std::string OrvintaTestMatchView::Describe(const Gateway::Communication::MicroServices::PlayerData& player) {
    // A player without a display name gets an empty one.
    return "username: " + player.displayName.value_or("") + "\n Move:" + Entity::Gameplay::MoveTypeConvert::ToString(player.matchMove);
}

void OrvintaTestMatchView::Show(const MatchContextData& match) {
    if (playerText) playerText->SetText(Describe(match.player));
    if (opponentText) opponentText->SetText(Describe(match.opponent));
}

}  // namespace Korvane::Delivery::Game
