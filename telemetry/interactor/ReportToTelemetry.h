#pragma once
#include <functional>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IReportEvent.h"
#include "telemetry/interactor/ITelemetryFunctions.h"

namespace Korvane::Interactor::Tracking::Telemetry {

// Router from the event bus to the telemetry gateway: Ui and Network records become event items, Action
// records an event named after the action (its parameter is never sent), Correlation records correlation
// items; GameState records go nowhere.
class ReportToTelemetry final : public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(IReportEvent& reportEvent, ITelemetryFunctions& telemetry);
    // Subscribes to the bus, right after injection.
    void OnInjected();
    void Dispose() override;

    // Only Ui and Network records report the outcome of their send to `callback`.
    void Report(const TelemetricData& record, std::function<void(bool)> callback = nullptr);

private:
    void CallMethodByActionName(const TelemetricData& record);

    IReportEvent* reportEvent = nullptr;
    ITelemetryFunctions* telemetry = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
