#pragma once
#include <string>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Telemetry {

// Sits on a button of a screen and reports every press as "ButtonTap" with "ButtonPath": the names from the
// enclosing screen's object (included) down to the button, joined by "/" (from the top-level object when no
// screen encloses it). The path is computed once, when the component wakes.
class ReportClickEvent final : public Engine::Component {
public:
    void Inject(Engine::Resolver& resolve) override;
    void Inject(Interactor::Tracking::IReportEvent* bus) { reportEvent = bus; }

    const std::string& ButtonPath() const { return path; }

protected:
    void Awake() override;
    void OnDestroy() override { click.Dispose(); }

private:
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    std::string path;
    Engine::Subscription click;
};

}  // namespace Korvane::Delivery::Telemetry
