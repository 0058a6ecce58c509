#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Disposable.h"
#include "engine/core/IClock.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/net/IHttpClient.h"
#include "telemetry/entity/TelemetryModel/BaseTelemetry.h"
#include "telemetry/entity/TelemetryModel/Context.h"
#include "telemetry/interactor/ITelemetryFunctions.h"

namespace Engine {
class IInternetReachability;
}
namespace Korvane::Interactor {
class ApplicationSettings;
}

namespace Korvane::Gateway::Telemetry {

// The only class that talks to the telemetry ingestion service: every call becomes one item carrying a copy of
// the context properties, sent as one JSON envelope in one HTTPS POST. Nothing is batched, stored or retried.
class TelemetryGateway final : public Interactor::Tracking::Telemetry::ITelemetryFunctions, public Engine::Disposable {
public:
    // What the device tells about itself, as the fourteen context properties and the device tags use it.
    struct DeviceData {
        std::string deviceId;  // the raw identifier: only its keyed hash is ever sent
        std::string deviceModel;
        std::string operatingSystemFamily;
        std::string operatingSystem;
        std::string deviceType;
        std::string networkType;
        std::string buildNumber;  // the decimal text of the build number, "0" when it is not a number
        std::string version;
        int screenWidth = 0;
        int screenHeight = 0;
        std::string language;
        std::string platform;
        std::string graphics;
        std::string engineVersion;

        // The running machine's values (device identifier of this install, system information, build).
        static DeviceData ReadFromDevice(const Engine::IInternetReachability* reachability);
    };

    static constexpr const char* Prefix = "[Mobile] ";
    static constexpr size_t MaxCorrelationNameCharacters = 1000;
    static constexpr size_t MaxCorrelationDataCharacters = 50000;

    void Inject(Engine::Resolver& resolve);
    // Set-up, right after injection.
    void OnInjected();
    // For tests and tools: set-up with the given collaborators and device data.
    void Setup(const Interactor::ApplicationSettings& settings, Engine::IHttpClient& http, const Engine::IClock& clock,
               DeviceData device);
    // Sends in flight call back nothing from here on.
    void Dispose() override;

    void TrackPageView(const std::optional<std::string>& pageName) override;
    void TrackPageView(const std::optional<std::string>& pageName, const std::optional<std::string>& pageType) override;
    void TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                    const std::optional<std::string>& targetValue, std::function<void(bool)> callback) override;
    void TrackEvent(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                    const std::optional<std::string>& metricKey, double metricValue) override;
    void TrackCorrelation(const std::optional<std::string>& eventName, const std::optional<std::string>& correlationId,
                          const std::optional<std::string>& parentId, const std::optional<std::string>& timing,
                          const std::optional<std::string>& deviceTime, const std::optional<std::string>& data,
                          Entity::TimeSpan duration, Entity::DateTime time) override;
    void TrackMetric(const std::optional<std::string>& name, const std::optional<std::string>& targetName,
                     double value) override;
    void TrackException(const std::string& exceptionMessage, const std::string& stackTrace,
                        const std::string& type) override;
    void TrackRequest(const std::string& requestUrl, const std::optional<std::string>& responseCode,
                      Entity::LocalDateTime startTime, Entity::TimeSpan duration, bool success) override;
    void TrackTrace(const Entity::TelemetryModel::TraceTelemetry& trace) override;
    void SetUserSession(const std::optional<std::string>& userId, const std::optional<std::string>& sessionId) override;
    void RegisterAdditionalContextProperty(const std::string& propertyName, const std::string& value) override;

    // The fourteen device properties in order, the identifier as its keyed hash; texts not yet scrubbed.
    static Entity::TelemetryModel::TextMap DeviceProperties(const DeviceData& device);
    // The instrumentation key of a server type (the empty text for a type the settings do not name).
    static std::string InstrumentationKeyFor(const Interactor::ApplicationSettings& settings, int serverType);

    const std::string& InstrumentationKey() const { return instrumentationKey; }
    const std::string& TelemetryEndpoint() const { return endpoint; }
    const Entity::TelemetryModel::Context& TelemetryContext() const { return context; }
    const Entity::TelemetryModel::TextMap& ContextProperties() const { return contextProperties; }

private:
    std::optional<std::string> Scrub(const std::optional<std::string>& text) const;
    std::optional<std::string> Prefixed(const std::optional<std::string>& name) const;
    void ScrubItem(Entity::TelemetryModel::BaseTelemetry& item) const;
    void SendTelemetry(const Entity::TelemetryModel::BaseTelemetry& item, std::function<void(bool)> callback = nullptr);
    std::optional<std::string> GeneratePayload(const Entity::TelemetryModel::BaseTelemetry& item);
    void TrySendRequest(std::string payload, std::function<void(bool)> callback);

    const Interactor::ApplicationSettings* applicationSettings = nullptr;
    Engine::IHttpClient* http = nullptr;
    const Engine::IClock* clock = nullptr;
    const Engine::IInternetReachability* reachability = nullptr;
    std::string deviceId;
    Entity::TelemetryModel::Context context;
    Entity::TelemetryModel::TextMap contextProperties;
    std::string instrumentationKey;
    std::string endpoint;  // empty: nothing is sent (not an https address)
    bool keyErrorLogged = false;
    bool ready = false;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Telemetry
