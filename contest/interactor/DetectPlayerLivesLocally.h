#pragma once
#include <cstdint>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"
#include "server/entity/MatchContextData.h"

namespace Korvane::Interactor::Game {

// Predicts from a battle result that the player is out: a lost or unknown regular battle, no regular lives
// left, and no extra life to fall back on (none left, or one already redeemed in this contest).
class DetectPlayerLivesLocally final : public Engine::Initializable, public Engine::Disposable {
public:
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // The player's regular lives; emits OnGameFinishedLocally when the player is out.
    int32_t Detect(const Gateway::Communication::MicroServices::MatchContextData& gameContext);
    const Engine::Observable<Engine::Unit>& OnGameFinishedLocally() const { return onGameFinishedLocally; }

private:
    Engine::Subject<Engine::Unit> onGameFinishedLocally;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Game
