#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Korvane::Interactor::MobileNotifications {

// The app's name for a local notification and the scheduler's id for it.
struct NotificationIdAndScheduledId {
    NotificationIdAndScheduledId() = default;
    NotificationIdAndScheduledId(std::string notificationId, int scheduledId)
        : notificationId(std::move(notificationId)), scheduledId(scheduledId) {}
    std::string notificationId;
    int scheduledId = 0;

    bool operator==(const NotificationIdAndScheduledId&) const = default;
};

// The stored map of named local notifications: {"ids":[{"notificationId":…,"scheduledId":…}, …]}.
struct NotificationScheduledIds {
    NotificationScheduledIds() = default;
    explicit NotificationScheduledIds(std::vector<NotificationIdAndScheduledId> ids) : ids(std::move(ids)) {}
    std::vector<NotificationIdAndScheduledId> ids;

    static std::string ToJson(const NotificationScheduledIds& value);
    // None when the text is not such a map (or is JSON null, or has no list).
    static std::optional<NotificationScheduledIds> FromJson(std::string_view text);
};

}  // namespace Korvane::Interactor::MobileNotifications
