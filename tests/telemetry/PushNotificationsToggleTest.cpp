/*
 * Checks how the settings switch for push follows the device, using a fake device gateway, a fake
 * connection and the real use case between switch and gateway. A toggle goes through the use case
 * to the gateway, whose answer sets the switch and is reported by name; a refresh reads the
 * gateway's state instead. The two can differ, because an answer speaks of the subscription while
 * the state also needs the permission. The fake answers inside the call, so results can be checked
 * right after each toggle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frame/delivery/buttons/UITweenedToggle.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/delivery/PushNotificationsToggle.h"
#include "telemetry/gateway/IPushNotificationsGateway.h"
#include "telemetry/interactor/SetPushNotifications.h"
#include "tests/home/SettingsFakes.h"
#include "tests/support/SceneRig.h"

namespace {

// Push as the device has it: whether the permission is granted, and the subscription the switch asks for.
class DevicePush final : public Korvane::Gateway::IPushNotificationsGateway {
public:
    void Init() override {}
    void SubscribeToPushNotifications(std::function<void(bool)> onResult) override {
        calls.push_back("subscribe");
        subscribed = true;
        // Answers true even when the permission is missing, which is what lets the switch show on
        // until the next refresh.
        onResult(true);
    }
    void UnsubscribeFromPushNotifications(std::function<void(bool)> onResult) override {
        calls.push_back("unsubscribe");
        subscribed = false;
        // False is the new state of the subscription, not a sign that the call failed.
        onResult(false);
    }
    // Both halves are needed: a subscription without permission counts as off.
    bool PushNotificationsOn() const override { return permitted && subscribed; }
    bool UserEverAskedForPermission() const override { return true; }
    const Engine::Observable<Engine::Unit>& OnSubscribed() const override { return subscribedSignal; }
    const Engine::Observable<std::vector<std::string>>& OnOpenedFromNotification() const override { return opened; }

    bool permitted = true;
    bool subscribed = false;
    std::vector<std::string> calls;
    Engine::Subject<Engine::Unit> subscribedSignal;
    Engine::Subject<std::vector<std::string>> opened;
};

class PushNotificationsToggleTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    PushNotificationsToggleTest() {
        use.Setup(device, login, report);
        toggle = &Root("Push").AddComponent<Korvane::Delivery::Settings::PushNotificationsToggle>();
        toggle->pushNotificationsToggle = &Root("Switch").AddComponent<Korvane::Delivery::UITweenedToggle>();
        toggle->Setup(use, connection, device);
    }

    DevicePush device;
    Korvane::Interactor::LoginUser login;
    HomeTests::ReportedNames report;
    HomeTests::SwitchableConnection connection;
    Korvane::Interactor::Communication::SetPushNotifications use;
    // Created by AddComponent on a scene object, so the fixture just points at it and does not
    // delete it.
    Korvane::Delivery::Settings::PushNotificationsToggle* toggle = nullptr;
};

TEST_F(PushNotificationsToggleTest, SwitchingOnWithoutPermissionStillSubscribesButTheNextRefreshShowsOff) {
    device.permitted = false;
    // The switch starts off, so this toggle asks for a subscription.
    toggle->Toggle();
    EXPECT_EQ(device.calls, std::vector<std::string>{"subscribe"});
    EXPECT_TRUE(toggle->pushNotificationsToggle->isOn()) << "the subscription's answer sets the switch";
    EXPECT_EQ(report.names, std::vector<std::string>{"SU-NotificationsOn"});
    // Now the gateway's state is read: subscribed is true but permitted is false, so the switch
    // falls back to off.
    toggle->Refresh();
    EXPECT_FALSE(toggle->pushNotificationsToggle->isOn());
}

TEST_F(PushNotificationsToggleTest, SwitchingOffUnsubscribesAndOfflineOnlyTheDialogShows) {
    // Set directly on the device rather than by a toggle, so the call list and the reported names
    // stay empty until the action under test.
    device.subscribed = true;
    toggle->Refresh();
    ASSERT_TRUE(toggle->pushNotificationsToggle->isOn());
    toggle->Toggle();
    EXPECT_FALSE(toggle->pushNotificationsToggle->isOn());
    EXPECT_EQ(device.calls, std::vector<std::string>{"unsubscribe"});
    EXPECT_EQ(report.names, std::vector<std::string>{"SU-NotificationsOff"});

    // Offline, the toggle stops at the dialog: the device still has its one earlier call and the
    // switch keeps its position.
    connection.online = false;
    toggle->Toggle();
    EXPECT_EQ(connection.dialogs, 1);
    EXPECT_EQ(device.calls.size(), 1u);
    EXPECT_FALSE(toggle->pushNotificationsToggle->isOn());
}

}  // namespace
