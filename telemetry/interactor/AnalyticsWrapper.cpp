/*
 * Turns app occurrences into product-analytics events and copies some of them into the user-report
 * log. Inject resolves the services and hands them to Setup, which must run before the other calls
 * because analytics and preferences are used without a null check; the user, contest and
 * report-log services may be absent. Events with a parameter go through Track, while the plain
 * LogEvent also writes to the report log. Two preference keys carry state from one run to the
 * next: the event to send at the next start and the last version seen.
 */
#include "telemetry/interactor/AnalyticsWrapper.h"

#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "engine/core/DataFolder.h"
#include "engine/core/MainLoop.h"
#include "engine/media/Resources.h"
#include "engine/prefs/IPreferences.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/gateway/ProductAnalyticsJournal.h"

namespace Korvane::Interactor::Tracking {

void AnalyticsWrapper::Inject(Engine::Resolver& resolve) {
    auto* bound = resolve.TryGet<Gateway::IProductAnalytics>();
    if (!bound) {
        const Engine::IClock* clock = resolve.TryGet<Engine::IClock>();
        if (!clock) clock = &Engine::MainLoop::Current().Clock();
        // Fallback when no analytics service is bound. This object owns the journal, and the
        // analytics pointer merely refers to it.
        ownAnalytics = std::make_unique<Gateway::ProductAnalyticsJournal>(Engine::DataFolder::Path(), *clock);
        bound = ownAnalytics.get();
    }
    const auto* settings = resolve.TryGet<ApplicationSettings>();
    auto version = Engine::Resources::Shared().Load<std::string>("AppVersion");
    // Only the preferences are fetched with Get; the services fetched with TryGet may be null, and
    // a missing token or version becomes an empty text.
    Setup(*bound, resolve.Get<Engine::IPreferences>(), resolve.TryGet<Gateway::IUserGateway>(),
          resolve.TryGet<IActiveGameInfoGateway>(), resolve.TryGet<IUserReportEventLog>(),
          settings ? settings->analyticsLiveToken : std::string(), version ? *version : std::string());
}

void AnalyticsWrapper::Setup(Gateway::IProductAnalytics& a, Engine::IPreferences& prefs,
                             const Gateway::IUserGateway* user, const IActiveGameInfoGateway* activeGame,
                             IUserReportEventLog* log, std::string token, std::string version) {
    analytics = &a;
    preferences = &prefs;
    userGateway = user;
    activeGameInfoGateway = activeGame;
    reportLog = log;
    projectToken = std::move(token);
    appVersion = std::move(version);
}

void AnalyticsWrapper::Initialize() { analytics->SetToken(projectToken); }

void AnalyticsWrapper::Dispose() { disposables.Dispose(); }

void AnalyticsWrapper::WriteToReportLog(const std::optional<std::string>& message) {
    if (reportLog) reportLog->LogEvent(IUserReportEventLog::Level::Info, message.value_or(""));
}

void AnalyticsWrapper::Track(const std::optional<std::string>& eventName,
                             const std::optional<std::string>& parameterName, Gateway::IProductAnalytics::Value value) {
    std::vector<Gateway::IProductAnalytics::Property> properties;
    // Without a parameter name the value is dropped, yet the event itself is still tracked.
    if (parameterName) properties.push_back({*parameterName, std::move(value)});  // no name: no property
    analytics->Track(eventName, properties);
}

void AnalyticsWrapper::LogEvent(const std::optional<std::string>& eventName) {
    WriteToReportLog(eventName);
    analytics->Track(eventName);
}

void AnalyticsWrapper::LogEvent(const std::optional<std::string>& eventName,
                                const std::optional<std::string>& parameterName, int64_t parameterValue) {
    // Unlike the overload without a parameter, this path does not write to the report log; callers
    // that want the entry there write it themselves.
    Track(eventName, parameterName, parameterValue);
}

void AnalyticsWrapper::LogEvent(const std::optional<std::string>& eventName,
                                const std::optional<std::string>& parameterName, double parameterValue) {
    Track(eventName, parameterName, parameterValue);
}

void AnalyticsWrapper::LogEvent(const std::optional<std::string>& eventName,
                                const std::optional<std::string>& parameterName,
                                const std::optional<std::string>& parameterValue) {
    Gateway::IProductAnalytics::Value value;
    // A missing value leaves the default-constructed Value, which keeps it distinct from a given
    // but empty text.
    if (parameterValue) value = *parameterValue;
    Track(eventName, parameterName, std::move(value));
}

void AnalyticsWrapper::StoreEvent(const std::optional<std::string>& eventName) {
    // There is a single slot, so a later call replaces the earlier event. A missing name is stored
    // as an empty text, which SendStoredEvent skips.
    preferences->SetString(storedEventKey, eventName.value_or(""));
}

void AnalyticsWrapper::SendStoredEvent() {
    // Read before the slot is overwritten below. The very first run finds no key and sends
    // nothing; the second sends "AppClose", unless StoreEvent put another name there meanwhile.
    // Call it once per run and before any StoreEvent, or this run's own entry is sent early.
    std::string stored = preferences->HasKey(storedEventKey) ? preferences->GetString(storedEventKey) : std::string();
    preferences->SetString(storedEventKey, "AppClose");
    if (!stored.empty()) LogEvent(stored);
}

void AnalyticsWrapper::LogContestSpecificEvent(const std::optional<std::string>& eventName) {
    bool isPrivate = activeGameInfoGateway && Gateway::GameEntityOperations::IsPrivateGame(activeGameInfoGateway->Game());
    // Without a contest service the contest counts as not private, so "Join" becomes "GP-Join"; in
    // a private one it becomes "PG-Join".
    std::string name = (isPrivate ? "PG-" : "GP-") + eventName.value_or("");
    // Written here because the versioned event below takes the parameter path, which leaves the
    // report log out.
    WriteToReportLog(name);
    LogVersionEventWithBuildNumber(name);
}

void AnalyticsWrapper::LogVersionEventWithBuildNumber(const std::optional<std::string>& eventName) {
    // The cast selects the int64_t overload; a plain int would convert equally well to int64_t and
    // double and make the call ambiguous. Without a user service the build number is 0.
    LogEvent(eventName, std::string("BuildNumber"),
             static_cast<int64_t>(userGateway ? userGateway->ApplicationBuildVersion() : 0));
}

void AnalyticsWrapper::LogVersionUpdateEvents() {
    std::string event = "Install";
    if (preferences->HasKey(versioningKey)) {
        // Any difference counts as an update, a return to an older version included. With "1.0"
        // stored, running "1.0" logs nothing and running "1.1" logs "Update"; no stored version at
        // all means "Install".
        if (preferences->GetString(versioningKey) == appVersion) return;
        event = "Update";
    }
    LogVersionEventWithBuildNumber(event);
    // Stored after the event is logged, so a run that ends in between repeats the event next time
    // rather than losing it.
    preferences->SetString(versioningKey, appVersion);
}

void AnalyticsWrapper::UserRegistered(const std::optional<std::string>& userId) { analytics->Alias(userId); }

void AnalyticsWrapper::ResetTracking(const std::optional<std::string>& eventReason) {
    // Logged before the reset, so the reason is tracked while the current analytics state still
    // stands.
    LogEvent(eventReason);
    analytics->Reset();
}

void AnalyticsWrapper::UserLoggedIn(const std::optional<std::string>& displayName,
                                    const std::optional<std::string>& userId) {
    if (reportLog) {
        // UserReportClient overwrites an entry of the same name, so a later login replaces the
        // previous user's values; a missing value is written as an empty text.
        reportLog->AddDeviceMetadata("DisplayName", displayName.value_or(""));
        reportLog->AddDeviceMetadata("UserId", userId.value_or(""));
    }
    analytics->Identify(userId);
}

}  // namespace Korvane::Interactor::Tracking
