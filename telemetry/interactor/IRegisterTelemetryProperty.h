#pragma once
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "telemetry/entity/TelemetricProperty.h"

namespace Korvane::Interactor::Tracking::Telemetry {

// Publishes context properties as they become known.
class IRegisterTelemetryProperty {
public:
    virtual ~IRegisterTelemetryProperty() = default;
    // Emits the property when a value is present; an absent value is dropped without effect.
    virtual void Register(const std::string& propertyName, const std::optional<std::string>& value) = 0;
    virtual const Engine::Observable<TelemetricProperty>& OnRegisterProperty() const = 0;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
