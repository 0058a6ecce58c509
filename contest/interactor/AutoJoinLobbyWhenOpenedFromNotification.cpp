/*
 * Lets the first joinable contest card trigger a join by itself. Initialize arms a flag, and both
 * card handlers go through Take, which uses it up: if a public card comes first, a private card
 * after it does nothing.
 */
#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"

#include "engine/core/TaggedLog.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"AutoJoin"};
}  // namespace

void AutoJoinLobbyWhenOpenedFromNotification::OnJoinablePublicGameSetUp(const Entity::GameInfoEntity& game,
                                                                        const std::function<void()>& callback) {
    Take("Will auto join public game ", game, callback);
}

void AutoJoinLobbyWhenOpenedFromNotification::OnJoinablePrivateGameSetUp(const Entity::GameInfoEntity& game,
                                                                         const std::function<void()>& callback) {
    Take("Will auto join private game ", game, callback);
}

void AutoJoinLobbyWhenOpenedFromNotification::Take(const char* log, const Entity::GameInfoEntity& game,
                                                   const std::function<void()>& callback) {
    if (!hasToAutoJoin) return;
    // Cleared before the callback runs, so a card set up again during the join cannot start a
    // second one.
    hasToAutoJoin = false;
    ClassLog.Info(log + game.Id().ToString());
    if (callback) callback();
}

}  // namespace Korvane::Interactor
