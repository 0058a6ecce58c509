#pragma once
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Communication {

// At every creation of the "Boot" scene's container: the actions "SendStoredEvents" (how the last run ended)
// and "LogVersionEventWithBuildNumber" ("AppOpen" with the build number), in this order, without parameters.
class StartAnalyticsTracking final : public Engine::Initializable {
public:
    void Inject(Engine::Resolver& resolve) { reportEvent = &resolve.Get<Tracking::IReportEvent>(); }
    void Inject(Tracking::IReportEvent& bus) { reportEvent = &bus; }
    void Initialize() override;

private:
    Tracking::IReportEvent* reportEvent = nullptr;
};

}  // namespace Korvane::Interactor::Communication
