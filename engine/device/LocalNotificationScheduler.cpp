/*
 * Keeps the pending notifications in a stored list and shows each one once its fire time has come.
 * Schedule and Cancel change the list and save it; ShowDue, run every frame when there is a loop,
 * moves due entries from the list to the desktop. From then on `shown` maps our id to the
 * desktop's until the notification is closed, by a cancel or by the desktop's closed event.
 */
#include "engine/device/LocalNotificationScheduler.h"

#include <algorithm>
#include <chrono>

#include "engine/core/Log.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/PrivateFile.h"

namespace Engine {

namespace {
constexpr Engine::TaggedLog ClassLog{"LocalNotifications"};
}  // namespace

namespace {

int64_t ToUtcMs(UtcTime time) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

}  // namespace

LocalNotificationScheduler::LocalNotificationScheduler(std::filesystem::path file, const IClock& clock,
                                                       IDesktopNotifications& desktop, MainLoop* loop)
    : file(std::move(file)), clock(clock), desktop(desktop) {
    // The parameter `file` has been moved from, so the member is named explicitly. A read that
    // gives nothing leaves the list empty without a warning.
    if (auto text = PrivateFile::Read(this->file)) {
        if (auto read = LocalNotificationStore::FromJson(*text)) {
            store = std::move(*read);
        } else {
            ClassLog.Warning("The stored notifications cannot be read; starting with none");
        }
    }
    desktop.OnClosed()
        .Subscribe(life.Guard([this](uint32_t desktopId) {
            std::erase_if(shown, [desktopId](const auto& entry) { return entry.second == desktopId; });
        }))
        .AddTo(subscriptions);
    if (loop != nullptr) loop->GetScheduler().EveryFrame([this] { ShowDue(); }, &life).AddTo(subscriptions);
}

LocalNotificationScheduler::~LocalNotificationScheduler() { subscriptions.Dispose(); }

void LocalNotificationScheduler::RegisterChannel(const NotificationChannel& channel) {
    channels[channel.id] = channel;
}

int LocalNotificationScheduler::Schedule(const std::string& channel, UtcTime fireTime, const std::string& title,
                                         const std::string& text, const std::optional<std::string>& data,
                                         const std::string& largeIcon) {
    // Restarts the ids at 1, since counting past INT32_MAX would overflow.
    if (store.lastId == INT32_MAX) store.lastId = 0;
    StoredLocalNotification entry;
    entry.id = ++store.lastId;
    entry.channel = channel;
    entry.fireTimeUtcMs = ToUtcMs(fireTime);
    entry.title = title;
    entry.text = text;
    entry.data = data;
    entry.largeIcon = largeIcon;
    store.entries.push_back(std::move(entry));
    Save();
    return store.lastId;
}

void LocalNotificationScheduler::Cancel(int id) {
    const size_t before = store.entries.size();
    std::erase_if(store.entries, [id](const StoredLocalNotification& e) { return e.id == id; });
    if (store.entries.size() != before) Save();
    if (auto it = shown.find(id); it != shown.end()) {
        const uint32_t desktopId = it->second;
        // Taken out before Close, whose closed event erases by desktop id and could leave `it`
        // dangling.
        shown.erase(it);
        desktop.Close(desktopId);
    }
}

void LocalNotificationScheduler::CancelAll() {
    store.entries.clear();
    Save();
    CancelAllShown();
}

void LocalNotificationScheduler::CancelAllShown() {
    // Closing can raise the closed event, which erases from `shown`; the loop therefore walks a
    // map of its own.
    auto closing = std::move(shown);
    shown.clear();
    for (const auto& [id, desktopId] : closing) desktop.Close(desktopId);
}

void LocalNotificationScheduler::ShowDue() {
    const int64_t now = ToUtcMs(clock.UtcNow());
    std::vector<StoredLocalNotification> due;
    for (const auto& e : store.entries) {
        if (e.fireTimeUtcMs <= now) due.push_back(e);
    }
    if (due.empty()) return;
    // Missed notifications appear oldest first, and equal times keep the order in which they were
    // scheduled.
    std::stable_sort(due.begin(), due.end(),
                     [](const auto& a, const auto& b) { return a.fireTimeUtcMs < b.fireTimeUtcMs; });
    std::erase_if(store.entries, [now](const StoredLocalNotification& e) { return e.fireTimeUtcMs <= now; });
    // Saved before showing, so once the file is written a crash cannot bring the same
    // notifications up again at the next start.
    Save();
    for (const auto& e : due) shown[e.id] = desktop.Show(e.title, e.text);
}

void LocalNotificationScheduler::Save() {
    if (!PrivateFile::Write(file, LocalNotificationStore::ToJson(store))) {
        ClassLog.Warning("The scheduled notifications could not be stored");
    }
}

}  // namespace Engine
