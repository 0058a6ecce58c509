/*
 * Passes each selection to the gateway first and announces it after, so listeners run once the
 * gateway's call has returned.
 */
#include "leaderboards/interactor/SelectLeaderboard.h"

#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"

namespace Korvane::Interactor::Leaderboards {

void SelectLeaderboard::SelectGlobalLb() {
    gateway->SelectGlobalLb();
    onSelected.OnNext(0);
}

void SelectLeaderboard::SelectLeaderboardById(const std::string& id) {
    gateway->SelectLeaderboardById(id);
    onSelected.OnNext(0);
}

}  // namespace Korvane::Interactor::Leaderboards
