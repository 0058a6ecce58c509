#pragma once
#include <functional>
#include <optional>
#include <string>

namespace Korvane::Gateway {

// One push notification as the library hands it over.
struct PushNotificationPayload {
    std::string id;
    std::string title;
    std::string body;
    std::string additionalData;  // the payload's data as JSON text ("" when none)
    std::string url;             // the web address to open on a click ("" when none)
};

// The permission the device has given for notifications.
enum class PushPermission { NotDetermined = 0, Denied = 1, Granted = 2 };

struct PushLibrarySettings {
    bool autoPrompt = false;       // the library asks for permission by itself at start
    bool inAppLaunchUrl = true;    // a click opens the notification's web address
    std::string serviceUrl;        // the push service's address, ending with "/"
};

struct PushLibraryHandlers {
    std::function<void(const PushNotificationPayload&)> opened;    // the user clicked a shown notification
    std::function<void(const PushNotificationPayload&)> received;  // arrived while the app has focus
};

// The push-notification service's device library. It outlives the app-wide container (a soft reboot keeps
// it), so its owner registers handlers at every start and removes them when it goes.
class IPushLibrary {
public:
    virtual ~IPushLibrary() = default;
    // Starts the library once per process; a later call only replaces the handlers and settings.
    virtual void Start(const std::string& appId, const PushLibrarySettings& settings,
                       PushLibraryHandlers handlers) = 0;
    virtual void RemoveHandlers() = 0;
    // Whether notifications arriving while the app has focus are shown too.
    virtual void SetInFocusDisplaying(bool display) = 0;
    virtual PushPermission Permission() const = 0;
    virtual bool Subscribed() const = 0;
    // Asks the user; the answer (true: allowed) arrives later on the main thread.
    virtual void PromptForPushNotifications(std::function<void(bool accepted)> onAnswer) = 0;
    virtual void SendTag(const std::string& key, const std::string& value) = 0;
    virtual void SetExternalUserId(const std::string& id) = 0;
    virtual void RemoveExternalUserId() = 0;
    virtual void SetSubscription(bool subscribed) = 0;
    virtual void ClearShownNotifications() = 0;
    // Answers with the service's id of this device and its push token, both none while the device is not
    // registered with the service.
    virtual void IdsAvailable(
        std::function<void(const std::optional<std::string>& pushUserId, const std::optional<std::string>& pushToken)>
            onIds) = 0;
};

}  // namespace Korvane::Gateway
