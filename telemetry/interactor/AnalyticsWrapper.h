#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "telemetry/gateway/IProductAnalytics.h"
#include "telemetry/interactor/IUserReportEventLog.h"

namespace Engine {
class IPreferences;
}
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class IActiveGameInfoGateway;
}

namespace Korvane::Interactor::Tracking {

// The only class that calls the product-analytics library; it also forms the events only it knows: "AppOpen"
// with the build number, "Install"/"Update" once per version, the event that tells how the last run ended,
// contest events prefixed by the kind of contest, the alias after registration and the reset at sign-out.
class AnalyticsWrapper final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr const char* storedEventKey = "cachedAnalytics";
    static constexpr const char* versioningKey = "cachedVersionForAnalytics";

    void Inject(Engine::Resolver& resolve);
    void Setup(Gateway::IProductAnalytics& analytics, Engine::IPreferences& preferences,
               const Gateway::IUserGateway* userGateway, const IActiveGameInfoGateway* activeGame,
               IUserReportEventLog* reportLog, std::string projectToken, std::string appVersion);

    // Sets the project token.
    void Initialize() override;
    void Dispose() override;

    void LogEvent(const std::optional<std::string>& eventName);
    void LogEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                  int64_t parameterValue);
    void LogEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                  double parameterValue);
    void LogEvent(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
                  const std::optional<std::string>& parameterValue);
    void StoreEvent(const std::optional<std::string>& eventName);
    // Sends what the last run stored and stores "AppClose" for this one.
    void SendStoredEvent();
    void LogContestSpecificEvent(const std::optional<std::string>& eventName);
    void LogVersionEventWithBuildNumber(const std::optional<std::string>& eventName);
    void LogVersionUpdateEvents();
    void UserRegistered(const std::optional<std::string>& userId);
    void ResetTracking(const std::optional<std::string>& eventReason);
    void UserLoggedIn(const std::optional<std::string>& displayName, const std::optional<std::string>& userId);

private:
    void Track(const std::optional<std::string>& eventName, const std::optional<std::string>& parameterName,
               Gateway::IProductAnalytics::Value value);
    void WriteToReportLog(const std::optional<std::string>& message);

    Gateway::IProductAnalytics* analytics = nullptr;
    std::unique_ptr<Gateway::IProductAnalytics> ownAnalytics;  // the journal, when the platform binds none
    Engine::IPreferences* preferences = nullptr;
    const Gateway::IUserGateway* userGateway = nullptr;
    const IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    IUserReportEventLog* reportLog = nullptr;
    std::string projectToken;
    std::string appVersion;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor::Tracking
