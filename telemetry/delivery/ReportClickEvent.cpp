/*
 * Builds a button's path through the object tree on waking and sends it with each press. The bus
 * is looked up at press time, so one injected later is used, and without one presses go
 * unreported.
 */
#include "telemetry/delivery/ReportClickEvent.h"

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/delivery/views/UIView.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Telemetry {

namespace {
constexpr Engine::TaggedLog ClassLog{"ReportClickEvent"};
}  // namespace

void ReportClickEvent::Inject(Engine::Resolver& resolve) {
    reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
}

void ReportClickEvent::Awake() {
    const Engine::GameObject* current = &Object();
    path = current->Name();
    // The test runs before each step up, so the screen's own name is already in the path when the
    // walk stops: Buy in Panel in screen Shop gives "Shop/Panel/Buy".
    while (current->Parent() && !current->GetComponent<Views::UIView>()) {
        current = current->Parent();
        path = current->Name() + "/" + path;
    }
    auto* button = GetComponent<Engine::Button>();
    if (!button) {
        ClassLog.Error(path + " is missing a Button component.");
        return;
    }
    // Released when the component is destroyed.
    click = button->OnClick().Subscribe([this] {
        if (reportEvent) {
            reportEvent->Report("ButtonTap", "ButtonPath", path, Entity::Telemetry::TelemetryEventType::Ui);
        }
    });
}

}  // namespace Korvane::Delivery::Telemetry
