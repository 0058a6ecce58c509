#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/device/IDesktopNotifications.h"

namespace Engine {

// The desktop's notification area. Every notification shown is kept in an in-app list with its id until it
// is closed; with no notification service to show it (a headless run, CI) the list is all there is, so closing
// and clicking behave the same either way (Click is the user's click on one).
class DesktopNotifications final : public IDesktopNotifications {
public:
    DesktopNotifications();
    ~DesktopNotifications() override;
    DesktopNotifications(const DesktopNotifications&) = delete;
    DesktopNotifications& operator=(const DesktopNotifications&) = delete;

    uint32_t Show(const std::string& title, const std::string& body) override;
    void Close(uint32_t id) override;
    std::vector<ShownNotification> Shown() const override { return shown; }
    const Observable<uint32_t>& OnClicked() const override { return onClicked; }
    const Observable<uint32_t>& OnClosed() const override { return onClosed; }

    // The user's click on a shown notification: it closes and OnClicked fires; nothing for an id not shown.
    void Click(uint32_t id);

private:
    bool Remove(uint32_t id);

    std::vector<ShownNotification> shown;
    uint32_t lastId = 0;
    Subject<uint32_t> onClicked;
    Subject<uint32_t> onClosed;
};

}  // namespace Engine
