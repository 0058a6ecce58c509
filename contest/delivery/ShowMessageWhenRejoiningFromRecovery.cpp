/*
 * Shows a panel when the player starts rejoining after a lost connection and hides it when a match
 * is found or the full game arrives. Bind makes these subscriptions once, from the collaborators
 * held at that moment, and a missing collaborator only leaves out its own signal.
 */
#include "contest/delivery/ShowMessageWhenRejoiningFromRecovery.h"

#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/interactor/RecoverStateOnConnectionLost.h"

namespace Korvane::Delivery::Game {

void ShowMessageWhenRejoiningFromRecovery::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.recoverStateOnConnectionLost = resolve.TryGet<Interactor::RecoverStateOnConnectionLost>();
    found.match = resolve.TryGet<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.lobby = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    Setup(found);
}

void ShowMessageWhenRejoiningFromRecovery::Setup(const Collaborators& collaborators) {
    c = collaborators;
    if (HasAwoken()) Bind();
}

void ShowMessageWhenRejoiningFromRecovery::Awake() { Bind(); }

void ShowMessageWhenRejoiningFromRecovery::SetShown(bool shown) {
    if (panel) panel->SetActive(shown);
}

void ShowMessageWhenRejoiningFromRecovery::Bind() {
    if (bound) return;
    // Both Setup and Awake can lead here; the flag keeps a second call from adding the same
    // handlers again.
    bound = true;
    // Hides the panel before any signal arrives, even if the scene was saved with it active.
    SetShown(false);
    if (c.recoverStateOnConnectionLost) {
        subscriptions.Add(c.recoverStateOnConnectionLost->OnRejoiningFromRecovery().Subscribe(
            Life().Guard([this](const Engine::Unit&) { SetShown(true); })));
    }
    if (c.match) {
        subscriptions.Add(c.match->OnMatchFound().Subscribe(Life().Guard([this](const auto&) { SetShown(false); })));
    }
    if (c.lobby) {
        subscriptions.Add(c.lobby->OnFullGameReceived().Subscribe(Life().Guard([this](uint32_t) { SetShown(false); })));
    }
}

}  // namespace Korvane::Delivery::Game
