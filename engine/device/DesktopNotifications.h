#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "engine/device/IDesktopNotifications.h"

namespace Engine {

class MainLoop;

// The desktop's notification area: the freedesktop notification service on the user's session bus (Notify
// with a "default" action, CloseNotification, and its ActionInvoked and NotificationClosed signals), reached
// through GIO without ever blocking: calls are asynchronous and their answers, like the service's signals,
// are taken from a GLib context of its own that the main loop pumps every frame. Every notification shown is
// also kept in an in-app list under this app's id for it until it is closed; with no bus or no service (a
// headless run, CI) the list is all there is, so closing and clicking behave the same either way (Click is
// the user's click on one).
class DesktopNotifications final : public IDesktopNotifications {
public:
    struct Options {
        std::string appName = "Korvane";
        // The bus to use; none: the session bus named by DBUS_SESSION_BUS_ADDRESS (no bus when it is unset).
        std::optional<std::string> busAddress;
        bool useBus = true;
    };

    // Without a loop, PumpBus runs the bus's answers.
    explicit DesktopNotifications(Options options, MainLoop* loop);
    // The in-app list only.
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
    // Runs what the bus has delivered, without waiting.
    void PumpBus();
    // Connected to a bus whose notification service answered (or has not refused yet).
    bool UsesBus() const;
    // The service's id of one of ours (0: none yet or not on the bus).
    uint32_t ServiceId(uint32_t id) const;

    struct Bus;

private:
    friend struct Bus;
    bool Remove(uint32_t id);
    void OnServiceId(uint32_t id, uint32_t serviceId);
    void OnServiceSignal(const std::string& signal, uint32_t serviceId, const std::string& action);
    void OnBusFailed(const std::string& why);

    Options options;
    std::vector<ShownNotification> shown;
    uint32_t lastId = 0;
    Subject<uint32_t> onClicked;
    Subject<uint32_t> onClosed;
    std::unique_ptr<Bus> bus;
    CompositeDisposable subscriptions;
};

}  // namespace Engine
