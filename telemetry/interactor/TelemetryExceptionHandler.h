#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Log.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/ITelemetryFunctions.h"

namespace Korvane::Interactor::Tracking::Telemetry {

// The crash hook: every error and exception entry of the log becomes a telemetry exception item, except the
// entries that name the telemetry service's own domain (so telemetry failures never report themselves).
class TelemetryExceptionHandler final : public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(ITelemetryFunctions& telemetry);
    // Starts listening to the log, right after injection.
    void OnInjected();
    // Stops listening.
    void Dispose() override;

private:
    void OnLogEntry(const Engine::LogEntry& entry);

    ITelemetryFunctions* telemetry = nullptr;
    Engine::CompositeDisposable subscriptions;
    bool handling = false;  // an entry logged while an item is made is not turned into another item
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
