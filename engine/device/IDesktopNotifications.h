#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Observable.h"

namespace Engine {

// One notification of this app still on show.
struct ShownNotification {
    uint32_t id = 0;
    std::string title;
    std::string body;
};

// The desktop's notification area: show a notification, close it, hear that the user clicked it or that it
// went away. Ids are positive and new for every notification. Events arrive on the main thread.
class IDesktopNotifications {
public:
    virtual ~IDesktopNotifications() = default;
    virtual uint32_t Show(const std::string& title, const std::string& body) = 0;
    // Closes one of this app's notifications; nothing for an id that is not shown.
    virtual void Close(uint32_t id) = 0;
    virtual std::vector<ShownNotification> Shown() const = 0;
    virtual const Observable<uint32_t>& OnClicked() const = 0;
    // Closed by the user, by the desktop or by Close.
    virtual const Observable<uint32_t>& OnClosed() const = 0;
};

}  // namespace Engine
