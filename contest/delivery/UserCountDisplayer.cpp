/*
 * Shows the player count from whichever sources are available: recovered rejoin data, the lobby
 * and the match. Start subscribes to each source that was found, and every handler ends in
 * UpdateUserCounter, which writes the label and compares the count with the last one to choose a
 * flash. The collaborators must therefore be set, by Inject or Setup, before Start runs; a source
 * set later is not subscribed to.
 */
#include "contest/delivery/UserCountDisplayer.h"

#include <string>

#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"UserCountDisplayer"};
using Gateway::Communication::MicroServices::JoinedLobbyData;
using Gateway::Communication::MicroServices::LobbyState;
using Gateway::Communication::MicroServices::MatchContextData;

std::string LobbyStateName(LobbyState state) {
    switch (state) {
        case LobbyState::Open: return "Open";
        case LobbyState::Closed: return "Closed";
        case LobbyState::Na: break;
    }
    // Reached for Na and for any number outside the enum, so the log line always has a name.
    return "Na";
}
}  // namespace

// TryGet is used because each collaborator is optional: Start tests the pointers and skips the
// sources that are null.
void UserCountDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.lobby = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.match = resolve.TryGet<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.recoverRejoinGameData = resolve.TryGet<Interactor::Game::RecoverRejoinGameDataLocally>();
    found.activeGame = resolve.TryGet<Interactor::IActiveGameInfoGateway>();
    Setup(found);
}

void UserCountDisplayer::Start() {
    // The lambda holds a raw this, which is why the subscriptions below wrap it in the component's
    // life guard.
    auto update = [this](int32_t count) { UpdateUserCounter(count); };
    if (c.recoverRejoinGameData) {
        subscriptions.Add(c.recoverRejoinGameData->OnRecoveredGameData().Subscribe(Life().Guard(
            [update](const Interactor::Game::RecoverRejoinGameDataLocally::RejoinGateData& data) {
                update(data.cachedUserCount);
            })));
    }
    if (c.lobby) {
        subscriptions.Add(c.lobby->OnLobbyJoined().Subscribe(
            Life().Guard([update](const JoinedLobbyData& data) { update(data.totalJoinedPlayers); })));
        subscriptions.Add(c.lobby->OnLobbyUpdated().Subscribe(Life().Guard([update](const JoinedLobbyData& data) {
            // Only an open lobby may move the count; an update in another state is logged and the
            // label keeps its last number.
            if (data.state == LobbyState::Open) {
                update(data.totalJoinedPlayers);
            } else {
                ClassLog.Info("Did not update count - lobbyState : " + LobbyStateName(data.state));
            }
        })));
        // The event's own number is ignored. A full game shows the contest's maximum, and nothing
        // changes if the gateway, the contest or its lobby info is absent.
        subscriptions.Add(c.lobby->OnFullGameReceived().Subscribe(Life().Guard([this, update](uint32_t) {
            const auto* game = c.activeGame ? &c.activeGame->Game() : nullptr;
            if (game && *game && (*game)->LobbyInfo()) update((*game)->LobbyInfo()->MaxPlayers());
        })));
    }
    if (c.match) {
        subscriptions.Add(c.match->OnMatchStateChanged().Subscribe(
            Life().Guard([update](const MatchContextData& data) { update(data.totalPlayers); })));
        subscriptions.Add(c.match->OnMatchFound().Subscribe(
            Life().Guard([update](const MatchContextData& data) { update(data.totalPlayers); })));
    }
}

void UserCountDisplayer::UpdateUserCounter(int32_t count) {
    if (userCounter) {
        userCounter->SetText(std::to_string(count));
        // An equal count rewrites the text without a flash. From 5 to 8 flashes UpColor, from 8 to
        // 6 DownColor; as value starts at 0, a first count of 5 also flashes UpColor.
        if (count != value) {
            // Ends an earlier flash or settle, so that two tweens do not compete for the label's
            // colour.
            Engine::Tweens::KillTweensOf(userCounter);
            auto flash = Engine::UiTweens::ColorTo(*userCounter, count > value ? UpColor : DownColor, FlashSeconds);
            flash->SetEase(Engine::Ease::OutSine);
            flash->SetLink(Life());
            flash->OnComplete(Life().Guard([this] {
                if (!userCounter) return;
                auto settle = Engine::UiTweens::ColorTo(*userCounter, fadeToColor, SettleSeconds);
                settle->SetEase(Engine::Ease::InSine);
                settle->SetLink(Life());
            }));
        }
    }
    // Kept even without a label, so Value() stays current, and set last because the comparison
    // above needs the old count.
    value = count;
}

}  // namespace Korvane::Delivery::Game
