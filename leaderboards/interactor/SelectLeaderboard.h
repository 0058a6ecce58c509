#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"

namespace Korvane::Interactor::Leaderboards {

// Selects the wall to show and announces every selection (always 0), also one whose id matched no club.
class SelectLeaderboard final {
public:
    void Inject(Engine::Resolver& resolve) { Setup(resolve.Get<ISelectedLeaderboardGateway>()); }
    void Setup(ISelectedLeaderboardGateway& gateway) { this->gateway = &gateway; }

    const Engine::Observable<uint32_t>& OnSelectedLeaderboard() const { return onSelected; }
    void SelectGlobalLb();
    void SelectLeaderboardById(const std::string& id);

private:
    ISelectedLeaderboardGateway* gateway = nullptr;
    Engine::Subject<uint32_t> onSelected;
};

}  // namespace Korvane::Interactor::Leaderboards
