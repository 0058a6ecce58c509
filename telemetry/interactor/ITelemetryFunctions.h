#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/DateTime.h"

namespace Korvane::Entity::TelemetryModel {
class TraceTelemetry;
}

namespace Korvane::Interactor::Tracking::Telemetry {

// The telemetry gateway: turns each call into one telemetry item carrying the context properties and sends it.
class ITelemetryFunctions {
public:
    virtual ~ITelemetryFunctions() = default;

    virtual void TrackPageView(const std::optional<std::string>& pageName) = 0;
    virtual void TrackPageView(const std::optional<std::string>& pageName,
                               const std::optional<std::string>& pageType) = 0;
    // `callback` (may be empty) receives true when the item was accepted, false when the send failed.
    virtual void TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                            const std::optional<std::string>& targetValue, std::function<void(bool)> callback) = 0;
    virtual void TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                            const std::optional<std::string>& metricKey, double metricValue) = 0;
    virtual void TrackCorrelation(const std::optional<std::string>& eventName,
                                  const std::optional<std::string>& correlationId,
                                  const std::optional<std::string>& parentId, const std::optional<std::string>& timing,
                                  const std::optional<std::string>& deviceTime, const std::optional<std::string>& data,
                                  Entity::TimeSpan duration, Entity::DateTime time) = 0;
    virtual void TrackMetric(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                             double value) = 0;
    // An exception item: its message, the stack trace and the log type's name ("Error" or "Exception").
    virtual void TrackException(const std::string& exceptionMessage, const std::string& stackTrace,
                                const std::string& type) = 0;
    // A finished HTTP request: its address and the text form of its response.
    virtual void TrackRequest(const std::string& requestUrl, const std::optional<std::string>& responseCode,
                              Entity::LocalDateTime startTime, Entity::TimeSpan duration, bool success) = 0;
    virtual void TrackTrace(const Entity::TelemetryModel::TraceTelemetry& trace) = 0;
    virtual void SetUserSession(const std::optional<std::string>& userId,
                                const std::optional<std::string>& sessionId) = 0;
    // Adds a property to every later item, or replaces its value.
    virtual void RegisterAdditionalContextProperty(const std::string& propertyName, const std::string& value) = 0;
};

}  // namespace Korvane::Interactor::Tracking::Telemetry
