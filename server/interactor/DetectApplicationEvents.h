#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "engine/core/Unit.h"

namespace Engine {
class MainLoop;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

class LoginUser;

// Turns the app's focus, pause and quit notifications into the signed-in player's lost-focus, gained-focus
// and will-quit signals, reports them and stops game time while the app is away. Focus and pause feed the same
// handlers, so a trip to the background normally fires each signal twice.
class DetectApplicationEvents final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(LoginUser& loginUser, Tracking::IReportEvent& reportEvent, Engine::MainLoop& loop);
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    const Engine::Observable<Engine::Unit>& OnAppLostFocusWhileLoggedIn() const { return onAppLostFocusWhileLoggedIn; }
    const Engine::Observable<Engine::Unit>& OnAppGainedFocusWhileLoggedIn() const { return onAppGainedFocusWhileLoggedIn; }
    const Engine::Observable<Engine::Unit>& OnAppGWillQuit() const { return onAppWillQuit; }

    // Around the tester report form, so that opening it does not count as leaving the app.
    void StartIgnoreLostFocus();
    void EndIgnoreFocus();

private:
    void LostFocus();
    void GainedFocus();

    LoginUser* loginUser = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::MainLoop* loop = nullptr;
    bool hasToReportLostFocus = true;
    bool isLoggedIn = false;
    Engine::Subject<Engine::Unit> onAppLostFocusWhileLoggedIn;
    Engine::Subject<Engine::Unit> onAppGainedFocusWhileLoggedIn;
    Engine::Subject<Engine::Unit> onAppWillQuit;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
