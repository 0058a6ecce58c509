/*
 * Hands a club's PIN and both callbacks straight to the gateway, which Setup, called directly or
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

// Joins a club through the club gateway; nothing is announced.
class JoinLeaderboard final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve) { Setup(resolve.Get<IManageLeaderboardsGateway>()); }
    void Setup(IManageLeaderboardsGateway& gateway) { this->gateway = &gateway; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // `pin`: as the player typed it.
    void Join(const std::string& pin, std::function<void()> onSuccess,
              IManageLeaderboardsGateway::ErrorCallback onError) {
        // The PIN goes on unchanged, without trimming or checking, and the callbacks are moved, so
        // nothing of the call is kept here.
        gateway->Join(pin, std::move(onSuccess), std::move(onError));
    }

private:
    IManageLeaderboardsGateway* gateway = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Leaderboards
