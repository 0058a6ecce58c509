/*
 * Opens the popup for a full contest when the lobby gateway reports one, and resets and reboots
 * shortly after its button is tapped. Bind makes both subscriptions, and the delayed reboot is
 * tied to the component's lifetime.
 */
#include "contest/delivery/GameIsFullPopupDisplayer.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/ui/Button.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"GameIsFullPopupDisplayer"};
}

void GameIsFullPopupDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.lobby = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.recoverLobbyOrGameState = resolve.TryGet<Interactor::IRecoverLobbyOrGameState>();
    Setup(found);
}

void GameIsFullPopupDisplayer::Setup(const Collaborators& collaborators) {
    c = collaborators;
    if (HasAwoken()) Bind();
}

void GameIsFullPopupDisplayer::Awake() { Bind(); }

void GameIsFullPopupDisplayer::Bind() {
    // Both Setup and Awake can lead here; the flag keeps a second entry from doubling the
    // subscriptions, which would open the popup twice for one signal.
    if (bound) return;
    bound = true;
    if (c.lobby) {
        subscriptions.Add(c.lobby->OnFullGameReceived().Subscribe(Life().Guard([this](uint32_t) {
            ClassLog.Info("OnErrorJoining - --");
            if (showGameIsFullBlocker) showGameIsFullBlocker();
        })));
    }
    if (closeGameFullBlockerButton) {
        subscriptions.Add(closeGameFullBlockerButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) {
            // Turned off at once, so a second tap during the delay cannot schedule another reboot.
            closeGameFullBlockerButton->SetInteractable(false);
            // The callback uses this, so it is scheduled with the component's lifetime and does
            // not run once that has ended.
            Engine::MainLoop::Current().GetScheduler().After(
                RebootDelaySeconds,
                [this] {
                    if (c.recoverLobbyOrGameState) c.recoverLobbyOrGameState->ResetAndReboot();
                },
                Engine::TimeKind::Game, &Life());
        })));
    }
}

}  // namespace Korvane::Delivery::Game
