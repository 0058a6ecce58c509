/*
 * Hands a club's name and both callbacks straight to the gateway, which Setup, called directly or
 * through Inject, must have set first, since the pointer starts null.
 */
#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"

namespace Korvane::Interactor::Leaderboards {

// Creates a club through the club gateway; nothing is announced.
class CreateLeaderboard final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve) { Setup(resolve.Get<IManageLeaderboardsGateway>()); }
    void Setup(IManageLeaderboardsGateway& gateway) { this->gateway = &gateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    void Create(const std::string& name, std::function<void(const std::string& pin)> onReceivedPin,
                IManageLeaderboardsGateway::ErrorCallback onError) {
        // Both callbacks are moved on without a wrapper, so this object keeps nothing of a call
        // and any number of them can be under way.
        gateway->Create(name, std::move(onReceivedPin), std::move(onError));
    }

private:
    IManageLeaderboardsGateway* gateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Leaderboards
