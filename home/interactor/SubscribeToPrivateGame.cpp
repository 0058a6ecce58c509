/*
 * Passes subscribe and unsubscribe requests to the private games gateway and turns each reply into
 * one SubscribeResult for the caller's callback. Both failure paths meet in OnError, which gets
 * its number from ErrorCodeOf.
 */
#include "home/interactor/SubscribeToPrivateGame.h"

#include "engine/core/TaggedLog.h"
#include "home/gateway/IPrivateGamesServerGateway.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"SubscribeToPrivateGame"};
}

void SubscribeToPrivateGame::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::IPrivateGamesServerGateway>());
}

// Only the error handler uses this, so only it is wrapped by life, which Dispose ends. The success
// handler needs nothing but its own copy of callback.
void SubscribeToPrivateGame::Subscribe(const std::string& pin, Callback callback) {
    gateway->SubscribeToPrivateGame(
        pin,
        [callback](const std::optional<Entity::GameInfoEntity>& game) {
            if (callback) callback(SubscribeResult(true, 0, game));
        },
        life.Guard([this, callback](const std::optional<std::string>& error) { OnError(error, callback); }));
}

void SubscribeToPrivateGame::Unsubscribe(const Entity::GameInfoEntity& game, Callback callback) {
    ClassLog.Info("Will Unsubscribe " + game.BranchName() + " id:" + game.Id().ToString());
    gateway->Unsubscribe(
        game,
        [callback] {
            ClassLog.Info("Unsubscribed to game successful");
            if (callback) callback(SubscribeResult(true, 0, std::nullopt));
        },
        life.Guard([this, callback](const std::optional<std::string>& error) { OnError(error, callback); }));
}

// The match is exact and case-sensitive: "privateGameNotFound" gives 2, while the same text with a
// trailing space falls through to 4. A missing message also gives 4.
int SubscribeToPrivateGame::ErrorCodeOf(const std::optional<std::string>& errorMessage) {
    if (!errorMessage) return 4;
    const std::string& text = *errorMessage;
    if (text == "You are already subscribed to the game") return 1;
    if (text == "Invalid pin code entered" || text == "privateGameNotFound") return 2;
    if (text == "Game is finished or has not yet started") return 3;
    return 4;
}

void SubscribeToPrivateGame::OnError(const std::optional<std::string>& errorMessage, const Callback& callback) const {
    if (callback) callback(SubscribeResult(false, ErrorCodeOf(errorMessage), std::nullopt));
}

}  // namespace Korvane::Interactor::Game
