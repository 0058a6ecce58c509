/*
 * Sends contest moments, registrations and push tokens to an install-attribution library and logs
 * what the library reports back. Injection picks the library, or a local journal when none is
 * bound, and hands it with the tokens to the Setup that takes arguments; this must happen before
 * Initialize. Initialize fills the shared configuration with callbacks into this object, starts
 * the library with it and then listens for push subscriptions and registrations. Event methods
 * meet in one lookup from occasion name to token. Dispose stops the library before it clears the
 * callbacks and drops the subscriptions.
 */
#include "telemetry/interactor/SendEventsToAttribution.h"

#include "engine/core/DataFolder.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/RegisterAccount.h"
#include "telemetry/gateway/AttributionJournal.h"
#include "telemetry/gateway/IPushLibrary.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"

namespace Korvane::Interactor {
namespace {
constexpr Engine::TaggedLog ClassLog{"Attribution"};
}  // namespace

void SendEventsToAttribution::Inject(Engine::Resolver& resolve) {
    auto* bound = resolve.TryGet<Gateway::IInstallAttribution>();
    if (!bound) {
        const Engine::IClock* clock = resolve.TryGet<Engine::IClock>();
        // The journal needs a clock even when the resolver has none, so the running main loop
        // lends its own. This path therefore requires a current main loop.
        if (!clock) clock = &Engine::MainLoop::Current().Clock();
        ownAttribution = std::make_unique<Gateway::AttributionJournal>(Engine::DataFolder::Path(), *clock);
        // From here the journal is used like a bound library; ownAttribution keeps it alive as
        // long as this object.
        bound = ownAttribution.get();
    }
    // Without settings the app token and the token table are both empty, so each later Track ends
    // in its warning and sends nothing.
    const auto* settings = resolve.TryGet<ApplicationSettings>();
    Setup(*bound, resolve.TryGet<RegisterAccount>(), settings ? settings->attributionAppToken : std::string(),
          settings ? settings->attributionEventTokens : std::vector<std::pair<std::string, std::string>>{});
    // Without a push library askDeviceIds stays empty, which
    // TryToSendPushTokenForUninstallTracking treats as a device that is not registered.
    if (auto* push = resolve.TryGet<Gateway::IPushLibrary>()) {
        SetPushDeviceIds([push](auto answer) { push->IdsAvailable(std::move(answer)); });
    }
    SetPushSubscription(resolve.TryGet<Gateway::IPushNotificationsGateway>());
}

void SendEventsToAttribution::Setup(Gateway::IInstallAttribution& a, RegisterAccount* registration, std::string token,
                                    std::vector<std::pair<std::string, std::string>> tokens) {
    attribution = &a;
    registerAccount = registration;
    appToken = std::move(token);
    eventTokens = std::move(tokens);
}

void SendEventsToAttribution::Initialize() {
    // The configuration must be complete before Start, which receives the address of the member
    // and not a temporary.
    Setup();
    attribution->Start(&configuration);
    // Both sources are optional. The pointers are read once here, so a push subscription set after
    // Initialize is not listened to.
    if (pushSubscription) {
        pushSubscription->OnSubscribed()
            .Subscribe([this](const Engine::Unit&) { TryToSendPushTokenForUninstallTracking(); })
            .AddTo(disposables);
    }
    if (registerAccount) {
        // The registered id is not sent; only the token stored under "Registered" goes out.
        registerAccount->OnRegistered().Subscribe([this](uint32_t) { Track("Registered"); }).AddTo(disposables);
    }
}

void SendEventsToAttribution::Dispose() {
    // Stop comes first, while the callbacks are still set. They capture this, so they are emptied
    // afterwards and the configuration holds no way back into a disposed object. The null check
    // lets Dispose run on an object that was never set up.
    if (attribution) attribution->Stop();
    configuration.logDelegate = nullptr;
    configuration.eventSuccess = configuration.eventFailure = nullptr;
    configuration.sessionSuccess = configuration.sessionFailure = nullptr;
    configuration.deferredDeeplink = nullptr;
    configuration.attributionChanged = nullptr;
    disposables.Dispose();
}

void SendEventsToAttribution::Setup() {
    // Copies the token held at this moment; a token given later reaches the configuration only
    // when this method runs again.
    configuration.appToken = appToken;
    configuration.environment = "production";
    configuration.logLevel = "verbose";
    configuration.logDelegate = [this](const std::string& message) { Log(message); };
    configuration.eventSuccess = [this](const auto& o) { EventSuccessCallback(o); };
    configuration.eventFailure = [this](const auto& o) { EventFailureCallback(o); };
    configuration.sessionSuccess = [this](const auto& o) { SessionSuccessCallback(o); };
    configuration.sessionFailure = [this](const auto& o) { SessionFailureCallback(o); };
    configuration.deferredDeeplink = [this](const auto& link) { DeferredDeeplinkCallback(link); };
    configuration.attributionChanged = [this](const auto& members) { AttributionChangedCallback(members); };
}

// Searches the table from the front and sends the first match, so a second entry for the same
// occasion is never used. With the entries OnShowWon -> "a" and ContestFinished -> "b",
// OnShowWon() sends "a" and then "b". An occasion without an entry costs a warning, not a failure,
// so a game moment can be reported before it has a token.
void SendEventsToAttribution::Track(const char* occasion) {
    for (const auto& [name, token] : eventTokens) {
        if (name == occasion) {
            attribution->TrackEvent(token);
            return;
        }
    }
    LogWarning(std::string("No event token for ") + occasion);
}

void SendEventsToAttribution::SendJoinButtonClicked() { Track("SendJoinButtonClicked"); }
void SendEventsToAttribution::OnShowFindingOpponent() { Track("OnShowFindingOpponent"); }
void SendEventsToAttribution::OnShowEliminated() {
    Track("OnShowEliminated");
    // Losing and winning share this second event, so finished contests can be counted without
    // adding up the two outcomes. The lookups are independent: a missing token for one event does
    // not hold back the other.
    Track("ContestFinished");
}
void SendEventsToAttribution::OnShowWon() {
    Track("OnShowWon");
    Track("ContestFinished");
}

void SendEventsToAttribution::TryToSendPushTokenForUninstallTracking() {
    // No source for the ids and a source that answers without a token give the same warning, and
    // in both cases the library is not called.
    if (!askDeviceIds) {
        LogWarning("Device not registered for push notifications. No push token found");
        return;
    }
    // The first id of the answer, the push user id, is ignored; only the push token matters to the
    // library.
    askDeviceIds([this](const std::optional<std::string>&, const std::optional<std::string>& pushToken) {
        if (!pushToken) {
            LogWarning("Device not registered for push notifications. No push token found");
            return;
        }
        Log("Will set device token");
        attribution->SetDeviceToken(*pushToken);
        Log("Push token sent successfully");
    });
}

void SendEventsToAttribution::Log(const std::string& message) { ClassLog.Info(message); }
void SendEventsToAttribution::LogWarning(const std::string& message) { ClassLog.Warning(message); }

void SendEventsToAttribution::AttributionChangedCallback(const std::vector<std::pair<std::string, std::string>>& members) {
    Log("Attribution changed!");
    for (const auto& [label, value] : members) Log(label + ": " + value);
}

// Absent members leave no line, so an outcome with the message "ok" and nothing else logs just
// "Message: ok". The flag adds the two members that belong to events and is false for sessions.
void SendEventsToAttribution::LogMembers(const Gateway::IInstallAttribution::Outcome& o, bool withEventMembers) {
    auto line = [&](const char* label, const std::optional<std::string>& value) {
        if (value) Log(std::string(label) + *value);
    };
    line("Message: ", o.Message);
    line("Timestamp: ", o.Timestamp);
    line("Adid: ", o.Adid);
    if (withEventMembers) {
        line("EventToken: ", o.EventToken);
        line("CallbackId: ", o.CallbackId);
    }
    line("JsonResponse: ", o.JsonResponse);
}

void SendEventsToAttribution::EventSuccessCallback(const Gateway::IInstallAttribution::Outcome& o) {
    Log("Event tracked successfully!");
    LogMembers(o, true);
}

void SendEventsToAttribution::EventFailureCallback(const Gateway::IInstallAttribution::Outcome& o) {
    Log("Event tracking failed!");
    LogMembers(o, true);
    // WillRetry is logged for failures only, here and for sessions, since a success has nothing
    // left to retry.
    Log(std::string("WillRetry: ") + (o.WillRetry ? "True" : "False"));
}

void SendEventsToAttribution::SessionSuccessCallback(const Gateway::IInstallAttribution::Outcome& o) {
    Log("Session tracked successfully!");
    LogMembers(o, false);
}

void SendEventsToAttribution::SessionFailureCallback(const Gateway::IInstallAttribution::Outcome& o) {
    Log("Session tracking failed!");
    LogMembers(o, false);
    Log(std::string("WillRetry: ") + (o.WillRetry ? "True" : "False"));
}

void SendEventsToAttribution::DeferredDeeplinkCallback(const std::optional<std::string>& deeplink) {
    Log("Deferred deeplink reported!");
    // A missing link is spelled out, while an empty one logs the label with nothing after it, so
    // the two can be told apart in the log.
    Log(deeplink ? "Deeplink URL: " + *deeplink : std::string("Deeplink URL is null!"));
}

}  // namespace Korvane::Interactor
