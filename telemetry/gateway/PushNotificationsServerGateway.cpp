/*
 * Starts the push library with its callbacks guarded, ties the push subscription to the signed-in
 * player, and passes opened notifications on to observers. Setup must run before Init, and Init
 * before a subscription is asked for, since the methods use the stored library pointer directly. A
 * subscription either completes at once, when the permission is already decided, or waits in
 * promptResult until the library reports the prompt's answer. Dispose ends the lifetime behind the
 * guarded callbacks and takes the handlers off the library.
 */
#include "telemetry/gateway/PushNotificationsServerGateway.h"

#include <stdexcept>

#include "frame/entity/GameFlags.h"
#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "server/gateway/IUserGateway.h"
#include "server/interactor/ApplicationSettings.h"
#include "telemetry/interactor/ExceptionReporter.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"PushNotificationsGateway"};
}  // namespace

namespace {
}

PushNotificationsServerGateway::PushNotificationsServerGateway() = default;

void PushNotificationsServerGateway::Inject(Engine::Resolver& resolve) {
    auto& settings = resolve.Get<Interactor::ApplicationSettings>();
    Setup(resolve.Get<IUserGateway>(), resolve.Get<Engine::IPreferences>(), resolve.Get<IPushLibrary>(),
          settings.pushAppId, settings.pushServiceUrl);
}

// Keeps pointers to the three collaborators, not copies, so they must stay alive as long as this
// gateway uses them. The texts are moved in and read later by Init.
void PushNotificationsServerGateway::Setup(IUserGateway& users, Engine::IPreferences& prefs, IPushLibrary& push,
                                           std::string id, std::string url) {
    userGateway = &users;
    preferences = &prefs;
    library = &push;
    appId = std::move(id);
    serviceUrl = std::move(url);
}

void PushNotificationsServerGateway::Dispose() {
    // The library outlives this gateway: nothing it calls later may reach it.
    life.End();
    // The pointer is null when Setup never ran, so disposing of an unused gateway is allowed.
    if (library != nullptr) library->RemoveHandlers();
}

void PushNotificationsServerGateway::Init() {
    PushLibrarySettings settings;
    // The permission prompt is left to SubscribeToPushNotifications, which raises it when the
    // player asks for push.
    settings.autoPrompt = false;
    settings.inAppLaunchUrl = true;
    settings.serviceUrl = serviceUrl;
    PushLibraryHandlers handlers;
    handlers.opened = life.Guard([this](const PushNotificationPayload& n) { HandleNotificationOpened(n); });
    handlers.received = life.Guard([this](const PushNotificationPayload& n) { HandleNotificationReceived(n); });
    library->Start(appId, settings, std::move(handlers));
    library->SetInFocusDisplaying(false);
}

// The profile is checked before the first library call, so a missing user or an empty user id
// throws with nothing half tagged.
void PushNotificationsServerGateway::TagPlayer() {
    const auto& user = userGateway->User();
    if (!user || user->UserId.empty()) throw std::runtime_error("No player profile to tag the push subscription with");
    library->SendTag("userId", user->UserId);
    library->SetExternalUserId(user->PlayerId);
    library->SetSubscription(true);
}

void PushNotificationsServerGateway::SubscribeToPushNotifications(std::function<void(bool)> onResult) {
    ClassLog.Info("Subscribe to push");
    // A subscription still waiting for the prompt is replaced; its caller hears false now instead of never.
    auto replaced = std::move(promptResult);
    promptResult = std::move(onResult);
    // Recorded before the answer is known, and also when no prompt turns out to be needed.
    SetUserEverAskedForPermission(true);
    if (replaced) replaced(false);
    if (library->Permission() != PushPermission::NotDetermined) {
        ClassLog.Info("Subscribing on");
        // The callback leaves the member before it runs, so it may subscribe again without meeting
        // itself there. The explicit null is needed because a moved-from std::function has an
        // unspecified content.
        auto result = std::move(promptResult);
        promptResult = nullptr;
        TagPlayer();
        if (result) result(true);
        onSubscribed.OnNext(Engine::Unit{});
        return;
    }
    ClassLog.Info("Asking permission");
    library->PromptForPushNotifications(life.Guard([this](bool accepted) { OnPushPermissionAnswer(accepted); }));
}

void PushNotificationsServerGateway::OnPushPermissionAnswer(bool accepted) {
    ClassLog.Info((accepted ? "True" : "False"));
    auto result = std::move(promptResult);
    promptResult = nullptr;
    try {
        TagPlayer();
    } catch (const std::exception& error) {
        // Nothing above catches a library callback: the failure is reported here and the caller answered.
        Interactor::ExceptionReporter::LogException(error);
        if (result) result(false);
        return;
    }
    // Observers hear of accepted prompts only, while the waiting caller gets the answer either
    // way.
    if (accepted) onSubscribed.OnNext(Engine::Unit{});
    if (result) result(accepted);
}

void PushNotificationsServerGateway::UnsubscribeFromPushNotifications(std::function<void(bool)> onResult) {
    library->SetSubscription(false);
    ClassLog.Info("Subscribing off");
    library->RemoveExternalUserId();
    // False reports that push is now off, not that the call failed.
    if (onResult) onResult(false);
}

// Both parts are needed: TagPlayer turns the subscription switch on even after a refused prompt,
// so the switch alone would not prove that pushes can be shown.
bool PushNotificationsServerGateway::PushNotificationsOn() const {
    return library->Permission() == PushPermission::Granted && library->Subscribed();
}

bool PushNotificationsServerGateway::UserEverAskedForPermission() const { return preferences->HasKey(AskedPushKey); }

void PushNotificationsServerGateway::SetUserEverAskedForPermission(bool value) {
    preferences->SetInt(AskedPushKey, value ? 1 : 0);
    preferences->Save();
}

void PushNotificationsServerGateway::HandleNotificationOpened(const PushNotificationPayload& result) {
    ClassLog.Info("Notification opened: " + result.body + " " + result.title + " " +
                      result.additionalData);
    // Set before the event goes out, so observers already see the flag.
    Entity::GameFlags::GotPushForGame = true;
    // Observers read this list by position: the body is first, the title second.
    onOpenedFromNotification.OnNext(std::vector<std::string>{result.body, result.title});
}

void PushNotificationsServerGateway::HandleNotificationReceived(const PushNotificationPayload& notification) {
    ClassLog.Info("Notification received: " + notification.body);
    library->ClearShownNotifications();
}

}  // namespace Korvane::Gateway
