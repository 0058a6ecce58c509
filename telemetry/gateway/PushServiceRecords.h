#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "telemetry/gateway/IPushLibrary.h"

namespace Korvane::Gateway {

// What the push library keeps in its own file of the data folder (not the preferences, so that a sign-out's
// wipe keeps it): the permission, the subscription switch and this install's push token with the id the
// service gave the device.
struct PushLibraryState {
    int permission = 0;  // PushPermission
    bool subscribed = false;
    std::string pushToken;   // a credential of the device towards the service: never logged
    std::string pushUserId;  // the service's id of this device

    static std::string ToJson(const PushLibraryState& state);
    static std::optional<PushLibraryState> FromJson(std::string_view text);
};

// What the device asks the service to record for it.
struct PushDeviceUpdate {
    std::map<std::string, std::string> tags;
    std::optional<std::string> externalUserId;  // none: removed
    bool subscribed = false;

    static std::string ToJson(const PushDeviceUpdate& update);
};

// The service's answers.
std::optional<std::string> ReadPushUserId(std::string_view body);
std::optional<std::vector<PushNotificationPayload>> ReadPushNotifications(std::string_view body);

}  // namespace Korvane::Gateway
