/*
 * Joins two gateways: the walls gateway tells which club is meant and the clubs gateway removes
 * the member from it. Setup, called directly or through Inject, must come before Kick, since both
 * pointers start null.
 */
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"

namespace Korvane::Interactor::Leaderboards {

// Removes a member from the club whose wall is selected at the time of the call; OnKickedPlayer (always 0)
// comes before the caller's onSuccess.
class KickPlayer final {
public:
    void Inject(Engine::Resolver& resolve) {
        Setup(resolve.Get<IManageLeaderboardsGateway>(), resolve.Get<ISelectedLeaderboardGateway>());
    }
    void Setup(IManageLeaderboardsGateway& clubs, ISelectedLeaderboardGateway& walls) {
        manageLeaderboardsGateway = &clubs;
        selectedLeaderboardGateway = &walls;
    }

    const Engine::Observable<uint32_t>& OnKickedPlayer() const { return onKicked; }
    void Kick(const std::string& userId, std::function<void()> onSuccess,
              IManageLeaderboardsGateway::ErrorCallback onError) {
        // The club id is read once, before the request, so a selection made while waiting doesn't
        // change which club is meant. It is a temporary string that lives only until this call
        // returns.
        manageLeaderboardsGateway->KickPlayer(userId, selectedLeaderboardGateway->SelectedLbId(),
                                              life.Guard([this, onSuccess] {
                                                  onKicked.OnNext(0);
                                                  // An empty onSuccess is allowed; the signal goes out
                                                  // either way.
                                                  if (onSuccess) onSuccess();
                                              }),
                                              std::move(onError));
    }

private:
    IManageLeaderboardsGateway* manageLeaderboardsGateway = nullptr;
    ISelectedLeaderboardGateway* selectedLeaderboardGateway = nullptr;
    Engine::Subject<uint32_t> onKicked;
    // Guards the success callback, which uses this object when the reply comes.
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor::Leaderboards
