/*
 * Chains two gateway calls, a delete and then a refresh, and ties the success callbacks of both to
 * its own lifetime. Setup, called directly or through Inject, must come before Delete, since the
 * gateway pointer starts null.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"

namespace Korvane::Interactor::Leaderboards {

// Deletes a club, then reads the joined clubs anew; only when both succeed is OnDeleteLeaderboard emitted (always
// 0), before the caller's onSuccess, so the list is current when listeners hear it.
class DeleteLeaderboard final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve) { Setup(resolve.Get<IManageLeaderboardsGateway>()); }
    void Setup(IManageLeaderboardsGateway& gateway) { this->gateway = &gateway; }
    void Initialize() override {}
    void Dispose() override {
        disposables.Dispose();
        // Ends the lifetime that guards the callbacks given to the gateway.
        life.End();
    }

    const Engine::Observable<uint32_t>& OnDeleteLeaderboard() const { return signal; }
    void Delete(const std::string& id, std::function<void()> onSuccess,
              IManageLeaderboardsGateway::ErrorCallback onError) {
        // onError is copied and not moved because both steps need it. A failed refresh also
        // reports through it, although the club is already deleted by then.
        gateway->Delete(
            id,
            life.Guard([this, onSuccess, onError] {
                gateway->RefreshLeaderboards(life.Guard([this, onSuccess] {
                                                 signal.OnNext(0);
                                                 // An empty onSuccess is allowed; the signal goes out
                                                 // either way.
                                                 if (onSuccess) onSuccess();
                                             }),
                                             onError);
            }),
            onError);
    }

private:
    IManageLeaderboardsGateway* gateway = nullptr;
    Engine::Subject<uint32_t> signal;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Leaderboards
