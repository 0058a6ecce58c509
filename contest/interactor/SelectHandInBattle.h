#pragma once
#include "frame/entity/TruskHand.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"

namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}

namespace Korvane::Interactor::Game {

// The hand the player picked in a battle: only stored, the match gateway sends it when the countdown ends
// ("N/A" for NoChoice).
class SelectHandInBattle final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::IMatchServiceGateway& match) { this->match = &match; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    void Select(Entity::Game::TruskHand hand);
    // Part of the contract of the hand widgets; nothing is emitted here.
    const Engine::Observable<Entity::Game::TruskHand>& OnSent() const { return onSent; }

private:
    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Engine::Subject<Entity::Game::TruskHand> onSent;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Game
