#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "server/entity/GameInfoEntity.h"

namespace Korvane::Gateway {
class IPrivateGamesServerGateway;
}

namespace Korvane::Interactor::Game {

// Subscribes to a private contest by its entry code, or unsubscribes from one; a failure becomes one of four
// codes by the exact text of the server's reason.
class SubscribeToPrivateGame final : public Engine::Initializable, public Engine::Disposable {
public:
    struct SubscribeResult {
        SubscribeResult(bool isSuccess, int errorCode, std::optional<Entity::GameInfoEntity> game)
            : IsSuccess(isSuccess), ErrorCode(errorCode), Game(std::move(game)) {}
        bool IsSuccess = false;
        int ErrorCode = 0;  // 0 on success; 1 already subscribed, 2 wrong code, 3 finished, 4 anything else
        std::optional<Entity::GameInfoEntity> Game;
    };
    using Callback = std::function<void(const SubscribeResult&)>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IPrivateGamesServerGateway& gateway) { this->gateway = &gateway; }
    void Initialize() override {}
    void Dispose() override {
        disposables.Dispose();
        life.End();
    }

    void Subscribe(const std::string& pin, Callback callback);
    void Unsubscribe(const Entity::GameInfoEntity& game, Callback callback);
    void OnError(const std::optional<std::string>& errorMessage, const Callback& callback) const;
    static int ErrorCodeOf(const std::optional<std::string>& errorMessage);

private:
    Gateway::IPrivateGamesServerGateway* gateway = nullptr;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Game
