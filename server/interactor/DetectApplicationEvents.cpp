#include "server/interactor/DetectApplicationEvents.h"

#include "engine/core/Log.h"
#include "engine/core/MainLoop.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {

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
    auto quit = std::make_shared<Engine::Subscription>();
    *quit = loop->OnQuit().Subscribe([this, quit] {
        quit->Dispose();  // once
        Engine::Log::Info("App will Quit");
        onAppWillQuit.OnNext(Engine::Unit{});
    });
    quit->AddTo(disposables);
}

void DetectApplicationEvents::LostFocus() {
    Engine::Log::Info("App lost focus");
    if (!hasToReportLostFocus || !isLoggedIn) {
        Engine::Log::Info("[Focus] It should sent App lost focus but is ignoring");
        return;
    }
    onAppLostFocusWhileLoggedIn.OnNext(Engine::Unit{});
    reportEvent->Report("Lost focus", TelemetryEventType::Ui);
    loop->GetTime().SetTimeScale(0);
}

void DetectApplicationEvents::GainedFocus() {
    Engine::Log::Info("App regain focus");
    if (!isLoggedIn) {
        Engine::Log::Info("It should sent App gain focus but is ignoring");
        return;
    }
    onAppGainedFocusWhileLoggedIn.OnNext(Engine::Unit{});
    reportEvent->Report("Gained focus", TelemetryEventType::Ui);
    loop->GetTime().SetTimeScale(1);
}

void DetectApplicationEvents::StartIgnoreLostFocus() {
    Engine::Log::Info("[Focus] Ignore events started");
    hasToReportLostFocus = false;
}

void DetectApplicationEvents::EndIgnoreFocus() {
    Engine::Log::Info("[Focus] Ignore events ended");
    hasToReportLostFocus = true;
}

}  // namespace Korvane::Interactor
