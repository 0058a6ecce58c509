#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor {
class SendEventsToAttribution;
}

namespace Korvane::Interactor::Tracking::Attribution {

// Router from the event bus to install attribution: only the Action records "SendJoinButtonClicked",
// "OnShowFindingOpponent", "OnShowEliminated" and "OnShowWon" (case-sensitive) reach it; their parameter is
// not used.
class ReportToAttribution final : public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Inject(IReportEvent& reportEvent, SendEventsToAttribution& sendEventsToAttribution);
    void OnInjected();
    void Dispose() override;

    void Report(const TelemetricData& record);
    void CallMethodByActionName(const TelemetricData& record);

private:
    IReportEvent* reportEvent = nullptr;
    SendEventsToAttribution* sendEventsToAttribution = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Tracking::Attribution
