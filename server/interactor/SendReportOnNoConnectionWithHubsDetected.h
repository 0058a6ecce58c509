/*
 * Declares a listener with no calls of its own for other code: it works between Initialize, which
 * subscribes, and Dispose.
 */
#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Interactor {

class DetectNotConnectedToHubs;

// Reports what the hub watchdog finds, as network events.
class SendReportOnNoConnectionWithHubsDetected final : public Engine::Initializable, public Engine::Disposable {
public:
    void Inject(Engine::Resolver& resolve);
    void Setup(DetectNotConnectedToHubs& detectNotConnectedToHubs, Tracking::IReportEvent& reportEvent);
    void Initialize() override;
    // The subscribed lambdas hold a bare this, so the subscriptions have to end before the object
    // goes.
    void Dispose() override { disposables.Dispose(); }

private:
    DetectNotConnectedToHubs* detectNotConnectedToHubs = nullptr;
    Tracking::IReportEvent* reportEvent = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
