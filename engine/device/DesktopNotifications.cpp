#include "engine/device/DesktopNotifications.h"

#include <algorithm>

namespace Engine {

DesktopNotifications::DesktopNotifications() = default;
DesktopNotifications::~DesktopNotifications() = default;

uint32_t DesktopNotifications::Show(const std::string& title, const std::string& body) {
    const uint32_t id = ++lastId;
    shown.push_back({id, title, body});
    return id;
}

void DesktopNotifications::Close(uint32_t id) {
    if (Remove(id)) onClosed.OnNext(id);
}

void DesktopNotifications::Click(uint32_t id) {
    if (!Remove(id)) return;
    onClicked.OnNext(id);
    onClosed.OnNext(id);
}

bool DesktopNotifications::Remove(uint32_t id) {
    auto it = std::find_if(shown.begin(), shown.end(), [id](const ShownNotification& n) { return n.id == id; });
    if (it == shown.end()) return false;
    shown.erase(it);
    return true;
}

}  // namespace Engine
