/*
 * Forwards published properties to the telemetry gateway from OnInjected until Dispose. Inject has
 * to run first, because without a source OnInjected subscribes to nothing.
 */
#include "telemetry/interactor/RegisterToTelemetry.h"

namespace Korvane::Interactor::Tracking::Telemetry {

void RegisterToTelemetry::Inject(Engine::Resolver& resolve) {
    properties = &resolve.Get<IRegisterTelemetryProperty>();
    telemetry = resolve.TryGet<ITelemetryFunctions>();  // none until the telemetry gateway is bound
}

void RegisterToTelemetry::Inject(IRegisterTelemetryProperty& source, ITelemetryFunctions& gateway) {
    properties = &source;
    telemetry = &gateway;
}

void RegisterToTelemetry::OnInjected() {
    if (!properties) return;
    properties->OnRegisterProperty()
        .Subscribe([this](const TelemetricProperty& property) {
            // Without a gateway the property is dropped, not queued. The gateway is looked up
            // once, in Inject, so one bound later is not picked up.
            if (telemetry) telemetry->RegisterAdditionalContextProperty(property.ParameterName, property.Value);
        })
        .AddTo(subscriptions);
}

void RegisterToTelemetry::Dispose() { subscriptions.Dispose(); }

}  // namespace Korvane::Interactor::Tracking::Telemetry
