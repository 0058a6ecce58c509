#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway {

// The private contests of the game service: subscribing by entry code, unsubscribing, and the subscribed list.
class IPrivateGamesServerGateway {
public:
    using ErrorCallback = std::function<void(const std::optional<std::string>&)>;
    using GameList = std::optional<std::vector<Entity::GameInfoEntity>>;
    virtual ~IPrivateGamesServerGateway() = default;

    // onSuccess receives the subscribed contest, or none when the reply holds none.
    virtual void SubscribeToPrivateGame(const std::string& pin,
                                        std::function<void(const std::optional<Entity::GameInfoEntity>&)> onSuccess,
                                        ErrorCallback onError) = 0;
    virtual void Unsubscribe(const Entity::GameInfoEntity& game, std::function<void()> onSuccess,
                             ErrorCallback onError) = 0;
    // The callback receives none on any failure.
    virtual void RetrieveSubscribedGames(std::function<void(const GameList&)> callback) = 0;
};

}  // namespace Korvane::Gateway
