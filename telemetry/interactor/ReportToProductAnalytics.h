#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Tracking {
class AnalyticsWrapper;
}

namespace Korvane::Interactor::Tracking::ProductAnalytics {

// Router from the event bus to product analytics: a Ui record is tracked with its one parameter; an Action
// record runs the wrapper's operation of that name (case-sensitive; unknown names are ignored); other types
// go nowhere.
class ReportToProductAnalytics final : public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(IReportEvent& reportEvent, AnalyticsWrapper& analyticsWrapper);
    // Subscribes to the bus, once the collaborators are there.
    void OnInjected();
    void Dispose() override;

    void Report(const TelemetricData& record);
    void CallMethodByActionName(const TelemetricData& record);

private:
    IReportEvent* reportEvent = nullptr;
    AnalyticsWrapper* analyticsWrapper = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Tracking::ProductAnalytics
