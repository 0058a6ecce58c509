/*
 * Routes focus and pause changes into LostFocus and GainedFocus, which signal, report and set the
 * game's time scale once a login has been seen. Setup must come before Initialize, which makes the
 * subscriptions. The quit signal is separate and needs no login.
 */
#include "server/interactor/DetectApplicationEvents.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Focus"};
}  // namespace

using Entity::Telemetry::TelemetryEventType;

void DetectApplicationEvents::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<LoginUser>(), resolve.Get<Tracking::IReportEvent>(), Engine::MainLoop::Current());
}

void DetectApplicationEvents::Setup(LoginUser& login, Tracking::IReportEvent& events, Engine::MainLoop& mainLoop) {
    loginUser = &login;
    reportEvent = &events;
    loop = &mainLoop;
}

void DetectApplicationEvents::Initialize() {
    hasToReportLostFocus = true;
    loginUser->OnLoggedIn().Subscribe([this] { isLoggedIn = true; }).AddTo(disposables);
    loop->OnFocusChanged()
        .Subscribe([this](bool focused) { focused ? GainedFocus() : LostFocus(); })
        .AddTo(disposables);
    loop->OnPauseChanged()
        .Subscribe([this](bool paused) { paused ? LostFocus() : GainedFocus(); })
        .AddTo(disposables);
    // The handler has to end its own subscription, which does not exist until Subscribe returns.
    // The shared holder is captured empty and filled by the assignment, so the handler finds the
    // subscription when it runs.
    auto quit = std::make_shared<Engine::Subscription>();
    *quit = loop->OnQuit().Subscribe([this, quit] {
        quit->Dispose();  // once
        ClassLog.Info("App will Quit");
        onAppWillQuit.OnNext(Engine::Unit{});
    });
    quit->AddTo(disposables);
}

void DetectApplicationEvents::LostFocus() {
    ClassLog.Info("App lost focus");
    // While losses are ignored, game time keeps running too, because the return comes before the
    // time scale is changed.
    if (!hasToReportLostFocus || !isLoggedIn) {
        ClassLog.Info("It should sent App lost focus but is ignoring");
        return;
    }
    onAppLostFocusWhileLoggedIn.OnNext(Engine::Unit{});
    reportEvent->Report("Lost focus", TelemetryEventType::Ui);
    // Subscribers and the report go first, so they run before game time stops. A second call from
    // the pause notification sets 0 again without further effect on the scale.
    loop->GetTime().SetTimeScale(0);
}

void DetectApplicationEvents::GainedFocus() {
    ClassLog.Info("App regain focus");
    if (!isLoggedIn) {
        ClassLog.Info("It should sent App gain focus but is ignoring");
        return;
    }
    onAppGainedFocusWhileLoggedIn.OnNext(Engine::Unit{});
    reportEvent->Report("Gained focus", TelemetryEventType::Ui);
    // Sets normal speed outright and does not restore an earlier scale. This also runs after an
    // ignored loss, since hasToReportLostFocus is not looked at here.
    loop->GetTime().SetTimeScale(1);
}

void DetectApplicationEvents::StartIgnoreLostFocus() {
    ClassLog.Info("Ignore events started");
    hasToReportLostFocus = false;
}

void DetectApplicationEvents::EndIgnoreFocus() {
    ClassLog.Info("Ignore events ended");
    hasToReportLostFocus = true;
}

}  // namespace Korvane::Interactor
