#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// One scheduled local notification as the scheduler keeps it.
struct StoredLocalNotification {
    int id = 0;
    std::string channel;
    int64_t fireTimeUtcMs = 0;  // milliseconds since 1970-01-01 UTC
    std::string title;
    std::string text;
    std::optional<std::string> data;
    std::string largeIcon;

    bool operator==(const StoredLocalNotification&) const = default;
};

// The scheduler's file: the last id given and the notifications still to show.
struct LocalNotificationStore {
    int lastId = 0;
    std::vector<StoredLocalNotification> entries;

    static std::string ToJson(const LocalNotificationStore& store);
    // None when the text is not such a file.
    static std::optional<LocalNotificationStore> FromJson(std::string_view text);
};

}  // namespace Engine
