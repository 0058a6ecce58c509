#pragma once
#include <cstdint>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Subject.h"

namespace Engine {
class MainLoop;
}

namespace Korvane::Interactor {

// A regained-focus signal that can be held back for a few seconds (while the camera or gallery is open).
class AppWakeUp final : public Engine::Initializable, public Engine::Disposable {
public:
    void Setup(Engine::MainLoop& loop) { this->loop = &loop; }
    void Initialize() override;
    void Dispose() override;

    const Engine::Observable<uint32_t>& OnAwoken() const { return awoken; }
    // Holds the signal back for that many seconds of game time; the first pause to end releases it.
    void PauseEventForSeconds(double seconds);

private:
    Engine::MainLoop* loop = nullptr;
    bool pauseEvents = false;
    Engine::Subject<uint32_t> awoken;
    Engine::CompositeDisposable disposables;
    Engine::Lifetime life;
};

}  // namespace Korvane::Interactor
