/*
 * Passes regained focus on to subscribers unless a pause is running. The pause is a flag that a
 * game-time timer clears, so focus that returns while it is set is dropped, not delivered later.
 */
#include "server/interactor/AppWakeUp.h"

#include "engine/core/MainLoop.h"

namespace Korvane::Interactor {

void AppWakeUp::Initialize() {
    if (!loop) loop = &Engine::MainLoop::Current();
    loop->OnFocusChanged()
        .Subscribe([this](bool focused) {
            if (focused && !pauseEvents) awoken.OnNext(0);
        })
        .AddTo(disposables);
}

void AppWakeUp::Dispose() {
    disposables.Dispose();
    life.End();
}

void AppWakeUp::PauseEventForSeconds(double seconds) {
    pauseEvents = true;
    if (!loop) loop = &Engine::MainLoop::Current();
    loop->GetScheduler()
        .After(seconds, [this] { pauseEvents = false; }, Engine::TimeKind::Game, &life)
        .AddTo(disposables);
}

}  // namespace Korvane::Interactor
