/*
 * Keeps this install registered with a push service, mirrors its settings there and brings its
 * notifications in. Start loads the stored state, schedules Tick and registers; once that
 * succeeds, Sync sends the device settings and Poll fetches notifications for Deliver. Each kind
 * of request has its own slot, which prevents two of the same kind from overlapping, and the dirty
 * flag remembers settings that still have to be sent. Permission answers, the subscription, the
 * push token and the push user id are written to a private file.
 */
#include "telemetry/gateway/PushLibraryRuntime.h"

#include <algorithm>
#include <random>

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/PrivateFile.h"
#include "engine/device/IDesktopNotifications.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/net/HttpUrlEncoding.h"
#include "engine/net/IHttpClient.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "frame/gateway/INativeAlert.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"PushLibrary"};
}  // namespace

namespace {


// Each of 8 random words gives 8 hex digits, 64 in all, lowest four bits first: 0x1234abcd becomes
// "dcba4321".
std::string NewPushToken() {
    std::random_device entropy;
    static constexpr char Hex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 8; ++i) {
        uint32_t word = entropy();
        for (int n = 0; n < 8; ++n) {
            token.push_back(Hex[word & 0xF]);
            word >>= 4;
        }
    }
    return token;
}

}  // namespace

PushLibraryRuntime& PushLibraryRuntime::Ensure(Engine::SceneManager& scenes, const Services& services) {
    // Searching first makes repeated calls return the same component, which then gets the new
    // services.
    auto* runtime = scenes.FindObjectOfType<PushLibraryRuntime>(true);
    if (runtime == nullptr) {
        Engine::GameObject& object = scenes.PersistentScene().CreateRoot(ObjectName);
        runtime = &object.AddComponent<PushLibraryRuntime>();
    }
    runtime->SetServices(services);
    return *runtime;
}

PushLibraryRuntime::~PushLibraryRuntime() = default;

void PushLibraryRuntime::SetServices(const Services& value) {
    subscriptions.Dispose();
    services = value;
    if (services.alert != nullptr) {
        services.alert->OnButtonClicked()
            .Subscribe(Life().Guard([this](const NativeAlertChoice& choice) { OnAlertButton(choice); }))
            .AddTo(subscriptions);
        services.alert->OnDismissed()
            .Subscribe(Life().Guard([this](int question) { OnAlertDismissed(question); }))
            .AddTo(subscriptions);
    }
    if (services.desktop != nullptr) {
        services.desktop->OnClicked()
            .Subscribe(Life().Guard([this](uint32_t id) { OnClicked(id); }))
            .AddTo(subscriptions);
        // A closed notification leaves the map, so its payload is not kept and a later click with
        // its id is ignored.
        services.desktop->OnClosed()
            .Subscribe(Life().Guard([this](uint32_t id) { shown.erase(id); }))
            .AddTo(subscriptions);
    }
}

void PushLibraryRuntime::OnDestroy() {
    subscriptions.Dispose();
    for (RequestSlot* slot : {&registering, &polling, &syncing}) {
        // The id is read from the slot, so cancelling has to come before the reset.
        if (*slot && services.http != nullptr) services.http->Cancel((*slot)->id);
        slot->reset();
    }
}

void PushLibraryRuntime::Start(const std::string& id, const PushLibrarySettings& value, PushLibraryHandlers h) {
    settings = value;
    handlers = std::move(h);
    // A repeated call replaces the settings and handlers only. The first app id, the loaded state
    // and the registration stay as they are.
    if (started) return;
    started = true;
    appId = id;
    LoadState();
    // Without a main loop no tick is scheduled, so only the registration attempt below happens by
    // itself.
    if (auto* loop = Engine::MainLoop::CurrentOrNull()) {
        loop->GetScheduler().Every(PollSeconds, [this] { Tick(); }, Engine::TimeKind::Real, &Life()).AddTo(subscriptions);
    }
    Register();
    // A stored answer suppresses this prompt; after a mere dismissal the permission is unchanged
    // and a later run can ask again.
    if (settings.autoPrompt && Permission() == PushPermission::NotDetermined) PromptForPushNotifications(nullptr);
}

void PushLibraryRuntime::LoadState() {
    const auto file = services.folder / FileName;
    if (auto text = Engine::PrivateFile::Read(file)) {
        if (auto read = PushLibraryState::FromJson(*text)) {
            state = std::move(*read);
        } else {
            ClassLog.Warning("Its stored state cannot be read; starting afresh");
        }
    }
    device.subscribed = state.subscribed;
    // A first run has no token yet. A new token also clears the push user id, which belonged to
    // the old one, and is saved at once so that the next run uses the same token.
    if (state.pushToken.size() < 32) {
        state.pushToken = NewPushToken();
        state.pushUserId.clear();
        SaveState();
    }
}

void PushLibraryRuntime::SaveState() {
    if (!Engine::PrivateFile::Write(services.folder / FileName, PushLibraryState::ToJson(state))) {
        ClassLog.Warning("Its state could not be stored");
    }
}

std::string PushLibraryRuntime::Address(const std::string& path) const {
    // The parts are joined without adding a slash after serviceUrl, so it has to end with one.
    return settings.serviceUrl + "apps/" + Engine::HttpUrlEncoding::EncodeComponent(appId) + "/" + path;
}

void PushLibraryRuntime::Send(int method, const std::string& path, std::string body, RequestSlot& slot,
                              std::function<void(int status, const std::string& body)> onAnswer) {
    // With no client or no service address the answer comes at once with status 0, the same status
    // as a request without a response, so callers handle both as failures.
    if (services.http == nullptr || settings.serviceUrl.empty()) {
        onAnswer(0, {});
        return;
    }
    Engine::HttpRequest request;
    request.method = static_cast<Engine::HttpMethod>(method);
    request.url = Address(path);
    request.headers.Set("Authorization", "Bearer " + state.pushToken);
    request.headers.Set("Content-Type", "application/json");
    request.body = std::move(body);
    request.timeoutSeconds = RequestSeconds;
    auto sent = services.http->SendWebRequest(
        std::move(request),
        Life().Guard([&slot, onAnswer = std::move(onAnswer)](const Engine::HttpRequest& done,
                                                              const Engine::HttpResponse* response) {
            // The slot is freed before onAnswer, so that the answer can start another request of
            // the same kind, as Sync does. Comparing ids keeps a late answer from freeing a newer
            // request's slot. The slot is captured by reference, so callers have to pass a member,
            // not a local.
            if (slot && slot->id == done.id) slot.reset();
            onAnswer(response != nullptr ? response->statusCode : 0, response != nullptr ? response->body : "");
        }));
    slot = sent;
}

void PushLibraryRuntime::FreeEndedSlots() {
    for (RequestSlot* slot : {&registering, &polling, &syncing}) {
        if (*slot && (*slot)->IsDone()) {
            slot->reset();
            // No answer came for this update, so it may not have been recorded; Poll sends it
            // again.
            if (slot == &syncing) dirty = true;
        }
    }
}

void PushLibraryRuntime::Tick() {
    FreeEndedSlots();
    if (!Registered()) {
        Register();
        return;
    }
    Poll();
}

void PushLibraryRuntime::Register() {
    // The flag starts out false in each process, so the device registers once per run even when a
    // push user id was stored earlier.
    if (registering || registeredThisRun) return;
    Send(static_cast<int>(Engine::HttpMethod::Post), "devices", "{}", registering, [this](int status, const std::string& body) {
        auto id = status >= 200 && status < 300 ? ReadPushUserId(body) : std::nullopt;
        if (!id) {
            ClassLog.Warning("The device could not be registered (status " +
                                 std::to_string(status) + "); trying again later");
            return;
        }
        registeredThisRun = true;
        if (state.pushUserId != *id) {
            state.pushUserId = *id;
            SaveState();
        }
        // Sends the tags, external user id and subscription that were set before registration
        // finished.
        Sync();
    });
}

void PushLibraryRuntime::Sync() {
    // Set before the early return, so a change made while unregistered or during a running update
    // is not lost. It is cleared just before sending: two tags set during one request set it
    // again, and a single further request then covers both.
    dirty = true;
    if (!Registered() || syncing) return;
    dirty = false;
    device.subscribed = state.subscribed;
    Send(static_cast<int>(Engine::HttpMethod::Put), "devices/" + Engine::HttpUrlEncoding::EncodeComponent(state.pushUserId),
         PushDeviceUpdate::ToJson(device), syncing, [this](int status, const std::string&) {
             if (status < 200 || status >= 300) {
                 ClassLog.Warning("The device's settings were not recorded (status " +
                                      std::to_string(status) + ")");
                 dirty = true;
             }
             if (status == 401 || status == 404) registeredThisRun = false;  // registers again at the next tick
             // Only a success leads straight to another update. After a failure the flag waits for
             // the next Poll, which avoids a tight loop of failing requests.
             if (dirty && status >= 200 && status < 300) Sync();
         });
}

void PushLibraryRuntime::Poll() {
    // A request may run for up to 20 seconds while ticks come every 5, so ticks in between send no
    // second poll.
    if (!Registered() || polling) return;
    if (dirty && !syncing) Sync();
    Send(static_cast<int>(Engine::HttpMethod::Get),
         "devices/" + Engine::HttpUrlEncoding::EncodeComponent(state.pushUserId) + "/notifications", {}, polling,
         [this](int status, const std::string& body) {
             if (status == 401 || status == 404) registeredThisRun = false;
             if (status < 200 || status >= 300) return;
             auto list = ReadPushNotifications(body);
             if (!list) {
                 ClassLog.Warning("The service's notifications cannot be read");
                 return;
             }
             for (const auto& notification : *list) Deliver(notification);
         });
}

void PushLibraryRuntime::Deliver(const PushNotificationPayload& notification) {
    auto* loop = Engine::MainLoop::CurrentOrNull();
    // With no main loop to ask, the window counts as focused.
    const bool focused = loop == nullptr || loop->HasFocus();
    if (focused) {
        if (handlers.received) handlers.received(notification);
        // In focus the received handler is called, and the desktop shows the notification as well
        // if inFocusDisplaying is on. Out of focus the received handler is not called.
        if (!inFocusDisplaying) return;
    }
    if (services.desktop == nullptr) return;
    shown[services.desktop->Show(notification.title, notification.body)] = notification;
}

void PushLibraryRuntime::OnClicked(uint32_t desktopId) {
    auto it = shown.find(desktopId);
    if (it == shown.end()) return;
    // Copied because the erase destroys the stored payload. Erasing before the handler runs also
    // lets the handler clear the shown notifications, and makes a second click on the same id do
    // nothing.
    const PushNotificationPayload notification = it->second;
    shown.erase(it);
    if (handlers.opened) handlers.opened(notification);
    if (settings.inAppLaunchUrl && !notification.url.empty() && services.opener != nullptr) {
        services.opener->Open(notification.url);
    }
}

void PushLibraryRuntime::ClearShownNotifications() {
    // The map is moved aside first, so a close event raised during the loop erases from shown and
    // not from the map being walked.
    auto closing = std::move(shown);
    shown.clear();
    if (services.desktop == nullptr) return;
    for (const auto& [id, notification] : closing) services.desktop->Close(id);
}

void PushLibraryRuntime::PromptForPushNotifications(std::function<void(bool accepted)> onAnswer) {
    // A prompt asked again while one is open replaces it: only the newest caller is answered.
    promptAnswer = std::move(onAnswer);
    if (services.alert == nullptr) {
        Answer(std::nullopt);
        return;
    }
    promptQuestion = services.alert->Show(PromptTitle, "", AllowText, DenyText);
}

void PushLibraryRuntime::OnAlertButton(const NativeAlertChoice& choice) {
    // Zero means that no question is open. Comparing the ids ignores buttons of other alerts and
    // of a prompt that was replaced.
    if (promptQuestion == 0 || choice.question != promptQuestion) return;
    if (choice.buttonText == AllowText) {
        Answer(PushPermission::Granted);
    } else if (choice.buttonText == DenyText) {
        Answer(PushPermission::Denied);
    } else {
        Answer(std::nullopt);
    }
}

void PushLibraryRuntime::OnAlertDismissed(int question) {
    if (promptQuestion == 0 || question != promptQuestion) return;
    Answer(std::nullopt);
}

void PushLibraryRuntime::Answer(std::optional<PushPermission> permission) {
    promptQuestion = 0;
    // Without a choice the stored permission stays as it was, and the caller is still answered
    // with false.
    if (permission) {
        state.permission = static_cast<int>(*permission);
        SaveState();
    }
    // Taken out and cleared before the call, so a callback that prompts again does not have its
    // new answer handler wiped.
    auto answer = std::move(promptAnswer);
    promptAnswer = nullptr;
    if (answer) answer(permission == PushPermission::Granted);
}

void PushLibraryRuntime::SendTag(const std::string& key, const std::string& value) {
    // Kept in device even before registration; a repeated key replaces the earlier value.
    device.tags[key] = value;
    Sync();
}

void PushLibraryRuntime::SetExternalUserId(const std::string& id) {
    device.externalUserId = id;
    Sync();
}

void PushLibraryRuntime::RemoveExternalUserId() {
    device.externalUserId.reset();
    Sync();
}

void PushLibraryRuntime::SetSubscription(bool subscribed) {
    // The file is written only on a change, but Sync runs either way and copies the value into
    // device.
    if (state.subscribed != subscribed) {
        state.subscribed = subscribed;
        SaveState();
    }
    Sync();
}

void PushLibraryRuntime::IdsAvailable(
    std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onIds) {
    if (!onIds) return;
    // A push user id stored by an earlier run is not given out until this run has registered. The
    // callback is answered at once, so a caller that gets nullopt has to ask again later.
    if (!Registered() || state.pushToken.empty()) {
        onIds(std::nullopt, std::nullopt);
        return;
    }
    onIds(state.pushUserId, state.pushToken);
}

}  // namespace Korvane::Gateway
