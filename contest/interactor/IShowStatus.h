#pragma once
#include "engine/core/Observable.h"
#include "engine/core/Unit.h"

namespace Korvane::Interactor::Game {

// The battle screen's status bar: what the player is waiting for.
class IShowStatus {
public:
    virtual ~IShowStatus() = default;
    // "Finding Opponent" with the progress indicator; with the timer the bar grows 6.7 s later and says the
    // others are still playing.
    virtual void ShowFindingOpponent(bool withTimer) = 0;
    virtual void ShowOpponentInactive() = 0;
    virtual void Hide() = 0;
    virtual void HideAfterSeconds(float seconds) = 0;
    virtual const Engine::Observable<Engine::Unit>& OnHidden() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnShown() const = 0;
};

}  // namespace Korvane::Interactor::Game
