#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IRegisterTelemetryProperty.h"
#include "telemetry/interactor/ITelemetryFunctions.h"

namespace Korvane::Interactor::Tracking::Telemetry {

// Hands every published context property to the telemetry gateway, which attaches it to every later item.
class RegisterToTelemetry final : public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(IRegisterTelemetryProperty& properties, ITelemetryFunctions& telemetry);
    void OnInjected();
    void Dispose() override;

private:
    IRegisterTelemetryProperty* properties = nullptr;
    ITelemetryFunctions* telemetry = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
