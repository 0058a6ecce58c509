#pragma once
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "home/gateway/IPrivateGamesServerGateway.h"

namespace Korvane::Gateway {

class ApiCaller;

// The game service's private-contest endpoints. The subscription classifies its own answers (a 401 there is an
// ordinary refusal, not an expired sign-in); the list always names the public tenant.
class PrivateGamesServerGateway final : public IPrivateGamesServerGateway, public Engine::Disposable {
public:
    static constexpr const char* NoConnection = "Please check your connection.";
    static constexpr const char* NotFound = "privateGameNotFound";
    static constexpr const char* InvalidGame = "Invalid game info when unsubscribing game";

    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller) { this->apiCaller = &apiCaller; }
    void Dispose() override { life.End(); }

    void SubscribeToPrivateGame(const std::string& pin,
                                std::function<void(const std::optional<Entity::GameInfoEntity>&)> onSuccess,
                                ErrorCallback onError) override;
    void Unsubscribe(const Entity::GameInfoEntity& game, std::function<void()> onSuccess,
                     ErrorCallback onError) override;
    void RetrieveSubscribedGames(std::function<void(const GameList&)> callback) override;

private:
    ApiCaller* apiCaller = nullptr;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
