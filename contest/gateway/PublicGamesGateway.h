#pragma once
#include "contest/gateway/IPublicGamesGateway.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subscription.h"

namespace Engine {
class Scheduler;
}

namespace Korvane::Gateway {

class ApiCaller;

// GET game-service "Game/nextgameinfo" under the public tenant. A fetch that brings no contest is tried once
// more 1.5 s later (game time); a new retry cancels a pending one, whose caller then gets no answer.
class PublicGamesGateway final : public IPublicGamesGateway, public Engine::Disposable {
public:
    static constexpr double RetrySeconds = 1.5;

    void Inject(Engine::Resolver& resolve);
    void Setup(ApiCaller& apiCaller, Engine::Scheduler& scheduler);
    void Dispose() override;

    void RetrieveComingUp(OnRetrieved callback) override;

private:
    void Fetch(OnRetrieved callback);

    ApiCaller* apiCaller = nullptr;
    Engine::Scheduler* scheduler = nullptr;
    Engine::Subscription retryGettingFromServerStream;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
