#pragma once
#include <functional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"

namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}

namespace Korvane::Interactor::Game {

// The extra-life decision at the end of its offer; the callbacks go to the match gateway unchanged.
class UseExtraLife final : public Engine::Initializable, public Engine::Disposable {
public:
    using OnSuccess = std::function<void()>;
    using OnError = std::function<void(const std::string&)>;

    void Inject(Engine::Resolver& resolve);
    void Setup(Communication::MicroServices::IMatchServiceGateway& match) { this->match = &match; }
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    void Use(OnSuccess onSuccess, OnError onError);
    void DenyUse(OnSuccess onSuccess, OnError onError);
    // Watched by the player-stats widget; nothing is emitted here.
    const Engine::Observable<Engine::Unit>& OnUsed() const { return onUsed; }

private:
    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Engine::Subject<Engine::Unit> onUsed;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Game
