#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "telemetry/gateway/IPushLibrary.h"
#include "telemetry/gateway/PushServiceRecords.h"

namespace Engine {
struct HttpRequest;
class IDesktopNotifications;
class IHttpClient;
class IWebAddressOpener;
class SceneManager;
}  // namespace Engine
namespace Korvane::Gateway {
class INativeAlert;
struct NativeAlertChoice;
}  // namespace Korvane::Gateway

namespace Korvane::Gateway {

// The desktop's push library, run by the top-level object "PushLibraryRuntime", which soft reboots keep. It
// registers this install with the push service under a random push token of its own (sent only as the bearer
// of its requests, never the device identifier), records the tags, the external user id and the subscription
// there, and asks the service every 5 s of real time for new notifications: while the window has focus one
// goes to the received handler, otherwise it is shown on the desktop, and a click on it goes to the opened
// handler and opens its web address. Permission and subscription live in its own owner-only file of the data
// folder. Its requests are plain web requests: outside the REST hook and not ended by AbortAll.
class PushLibraryRuntime final : public Engine::Component, public IPushLibrary {
    using RequestSlot = std::shared_ptr<const Engine::HttpRequest>;

public:
    static constexpr const char* ObjectName = "PushLibraryRuntime";
    static constexpr const char* FileName = "push-library.json";
    static constexpr double PollSeconds = 5;
    static constexpr double RequestSeconds = 20;
    static constexpr const char* PromptTitle = "Allow notifications?";
    static constexpr const char* AllowText = "Allow";
    static constexpr const char* DenyText = "Don't allow";

    struct Services {
        Engine::IHttpClient* http = nullptr;
        INativeAlert* alert = nullptr;
        Engine::IDesktopNotifications* desktop = nullptr;
        Engine::IWebAddressOpener* opener = nullptr;
        std::filesystem::path folder;
    };

    // The runtime of this process: the one on its top-level object of the persistent scene, or a new one.
    static PushLibraryRuntime& Ensure(Engine::SceneManager& scenes, const Services& services);

    ~PushLibraryRuntime() override;
    void SetServices(const Services& services);

    void Start(const std::string& appId, const PushLibrarySettings& settings, PushLibraryHandlers handlers) override;
    void RemoveHandlers() override { handlers = {}; }
    void SetInFocusDisplaying(bool display) override { inFocusDisplaying = display; }
    PushPermission Permission() const override { return static_cast<PushPermission>(state.permission); }
    bool Subscribed() const override { return state.subscribed; }
    void PromptForPushNotifications(std::function<void(bool accepted)> onAnswer) override;
    void SendTag(const std::string& key, const std::string& value) override;
    void SetExternalUserId(const std::string& id) override;
    void RemoveExternalUserId() override;
    void SetSubscription(bool subscribed) override;
    void ClearShownNotifications() override;
    void IdsAvailable(std::function<void(const std::optional<std::string>&, const std::optional<std::string>&)> onIds)
        override;

    bool Started() const { return started; }
    bool Registered() const { return !state.pushUserId.empty() && registeredThisRun; }
    const std::string& PushUserId() const { return state.pushUserId; }
    // Asks the service for new notifications now (the 5 s poll does it by itself).
    void Poll();

protected:
    void OnDestroy() override;

private:
    void LoadState();
    void SaveState();
    void Tick();
    void Register();
    void Sync();
    void Deliver(const PushNotificationPayload& notification);
    void OnClicked(uint32_t desktopId);
    void OnAlertButton(const NativeAlertChoice& choice);
    void OnAlertDismissed(int question);
    void Answer(std::optional<PushPermission> permission);
    std::string Address(const std::string& path) const;
    // Sends and keeps the live request in `slot` until its answer; a slot whose request ended without an answer
    // (the HTTP client was shut down by a soft reboot) is freed at the next tick.
    void Send(int method, const std::string& path, std::string body, RequestSlot& slot,
              std::function<void(int status, const std::string& body)> onAnswer);
    void FreeEndedSlots();

    Services services;
    std::string appId;
    PushLibrarySettings settings;
    PushLibraryHandlers handlers;
    bool inFocusDisplaying = true;
    bool started = false;
    bool registeredThisRun = false;
    RequestSlot registering;
    RequestSlot polling;
    RequestSlot syncing;
    bool dirty = false;
    PushLibraryState state;
    PushDeviceUpdate device;
    int promptQuestion = 0;
    std::function<void(bool)> promptAnswer;
    std::map<uint32_t, PushNotificationPayload> shown;  // desktop id -> notification
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Gateway
