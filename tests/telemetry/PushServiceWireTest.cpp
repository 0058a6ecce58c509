// The push library and gateway against the loopback push service over TLS.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "frame/entity/GameFlags.h"
#include "engine/core/PrivateFile.h"
#include "engine/device/DesktopNotifications.h"
#include "engine/device/WebAddressOpener.h"
#include "engine/prefs/MemoryPreferences.h"
#include "engine/scene/SceneManager.h"
#include "frame/gateway/NativeAlertDesktop.h"
#include "telemetry/gateway/PushLibraryRuntime.h"
#include "telemetry/gateway/PushNotificationsServerGateway.h"
#include "tests/support/DevServerRig.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Gateway::PushLibraryRuntime;
using Korvane::Gateway::PushPermission;

// Used both to set up the gateway and to build request paths, so the two cannot drift apart. The
// loopback service must know this id: an unknown one is answered with 404.
constexpr const char* AppId = "c8e2f6a4-3b9d-4f1e-a7c5-6d2b8e4f0a93";

// Records each prompt instead of showing it; the test then answers through the alert's Choose. The
// four texts are joined by bars, so an empty message shows up as two bars in a row.
class PromptPresenter final : public Korvane::Gateway::INativeAlertPresenter {
public:
    void Present(const std::string& title, const std::string& message, const std::string& positive,
                 const std::string& negative) override {
        shown.push_back(title + "|" + message + "|" + positive + "|" + negative);
    }
    std::vector<std::string> shown;
};

// Each test starts with a signed-in player and a device the service has already registered but not
// yet subscribed. Device state is read back from the service, not from the client, so the checks
// cover what really went over the wire.
class PushServiceWireTest : public TestSupport::DevServerRig {
protected:
    void SetUp() override {
        DevServerRig::SetUp();
        // A skip or fatal failure in the base leaves only the base's own function, so it has to be
        // tested here before the client and server are used.
        if (IsSkipped() || HasFatalFailure()) return;
        // The flag is static and outlives a test, so it is cleared here and again in TearDown;
        // otherwise an opened push would leak into the next test.
        Korvane::Entity::GameFlags::GotPushForGame = false;
        users.SignIn("player-7", "user-7", "Ann");
        alert.SetPresenter(&presenter);
        PushLibraryRuntime::Services services;
        services.http = client.get();
        services.alert = &alert;
        services.desktop = &desktop;
        services.opener = &opener;
        services.folder = folder.Path();
        // The runtime lives in the scenes, not in this fixture, and is handed pointers to the
        // fixture's services. It must therefore be gone before they are.
        runtime = &PushLibraryRuntime::Ensure(scenes, services);
        gateway.Setup(users, prefs, *runtime, AppId, server().BaseUrl() + "/push-service/api/");
        gateway.Init();
        // Registration is a round trip to the service. A failure here is fatal, so no test body
        // runs against a device the service does not know.
        ASSERT_TRUE(PumpUntil([this] { return runtime->Registered(); })) << logs.AllText();
    }
    void TearDown() override {
        gateway.Dispose();
        // The root list is copied first, so destroying a root cannot disturb the loop. This
        // happens before the base TearDown because the runtime was given the base's HTTP client.
        for (auto* root : std::vector<Engine::GameObject*>(scenes.PersistentScene().RootObjects())) root->Destroy();
        scenes.LateUpdate();
        Korvane::Entity::GameFlags::GotPushForGame = false;
        DevServerRig::TearDown();
    }
    // Gives a null value unless the service lists exactly one device, so a second registration by
    // mistake makes the waiting checks fail rather than pick one of the two.
    nlohmann::json Device() {
        auto devices = server().Get("/push/devices");
        return devices.is_array() && devices.size() == 1 ? devices[0] : nlohmann::json();
    }
    // Asks the service anew on every round. This is needed because the gateway answers its caller
    // before the service has been told of the change.
    bool WaitForDevice(const std::function<bool(const nlohmann::json&)>& check) {
        return PumpUntil([&] {
            auto device = Device();
            return device.is_object() && check(device);
        });
    }
    // Returns how many devices the push was meant for, or -1 when the reply has no such number,
    // which keeps a malformed reply apart from a true 0.
    int Send(nlohmann::json push) { return server().Post("/push/send", push).value("devices", -1); }
    // Builds the path under which the server has recorded the library's requests for this app.
    std::string Path(const std::string& tail) const { return std::string("/push-service/api/apps/") + AppId + tail; }

    TestSupport::LogCapture logs;
    TestSupport::TempFolder folder;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::MemoryPreferences prefs;
    TestSupport::FakeUserGateway users;
    PromptPresenter presenter;
    Korvane::Gateway::NativeAlertDesktop alert;
    Engine::DesktopNotifications desktop;
    std::vector<std::string> opened;
    Engine::WebAddressOpener opener{[this](const std::vector<std::string>& argv) {
        opened.push_back(argv.back());
        return true;
    }};
    PushLibraryRuntime* runtime = nullptr;
    Korvane::Gateway::PushNotificationsServerGateway gateway;
};

TEST_F(PushServiceWireTest, StartRegistersOneDeviceUnderARandomPushTokenSentOnlyAsTheBearer) {
    auto devices = server().Get("/push/devices");
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0]["pushUserId"], runtime->PushUserId());
    EXPECT_FALSE(devices[0]["subscribed"].get<bool>());

    // The token is read from the runtime's own private file, and the checks below then search for
    // that exact text in every place where it must not turn up.
    auto file = Engine::PrivateFile::Read(folder.Path() / PushLibraryRuntime::FileName);
    ASSERT_TRUE(file.has_value());
    const std::string token = nlohmann::json::parse(*file)["pushToken"];
    EXPECT_EQ(token.size(), 64u);
    auto registrations = server().Requests(Path("/devices"));
    ASSERT_EQ(registrations.size(), 1u);
    // Stays false when no Authorization header was sent at all, so a missing header fails as
    // surely as a wrong one.
    bool bearer = false;
    for (const auto& header : registrations[0]["headers"]) {
        if (header[0] == "Authorization") bearer = header[1] == "Bearer " + token;
    }
    EXPECT_TRUE(bearer);
    // The token may travel in the header alone: neither the address nor the body of the
    // registration may contain it.
    EXPECT_EQ(registrations[0]["url"].get<std::string>().find(token), std::string::npos);
    EXPECT_EQ(registrations[0]["body"].get<std::string>().find(token), std::string::npos);
    EXPECT_EQ(devices.dump().find(token), std::string::npos) << "the service shows the token only as a hash";
    EXPECT_FALSE(logs.Contains(token));
}

TEST_F(PushServiceWireTest, SubscribeThroughThePromptTagsTheDeviceAndUnsubscribeKeepsTheTag) {
    std::vector<bool> answers;
    gateway.SubscribeToPushNotifications([&](bool flag) { answers.push_back(flag); });
    ASSERT_EQ(presenter.shown, std::vector<std::string>{"Allow notifications?||Allow|Don't allow"});
    alert.Choose("Allow");
    // The answer arrives within Choose, before the service has confirmed anything, hence the
    // separate wait for the device below.
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(runtime->Permission(), PushPermission::Granted);
    EXPECT_TRUE(gateway.PushNotificationsOn());
    ASSERT_TRUE(WaitForDevice([](const nlohmann::json& d) {
        return d["subscribed"] == true && d["externalUserId"] == "player-7" && d["tags"].value("userId", "") == "user-7";
    })) << Device().dump();

    gateway.UnsubscribeFromPushNotifications([](bool) {});
    // Unsubscribing clears the external id on the service but leaves the userId tag, so the device
    // can still be found by its tag.
    ASSERT_TRUE(WaitForDevice([](const nlohmann::json& d) {
        return d["subscribed"] == false && d["externalUserId"].is_null() && d["tags"].value("userId", "") == "user-7";
    })) << Device().dump();
    // The push is addressed by the tag that was kept, so the 0 comes from the ended subscription
    // and not from a failed match.
    EXPECT_EQ(Send({{"userId", "user-7"}, {"title", "T"}, {"body", "B"}}), 0) << "an unsubscribed device gets nothing";
}

TEST_F(PushServiceWireTest, APushArrivesByPollWhenFocusedItIsReceivedOtherwiseShownAndAClickOpensIt) {
    std::vector<bool> answers;
    gateway.SubscribeToPushNotifications([&](bool flag) { answers.push_back(flag); });
    alert.Choose("Allow");
    ASSERT_TRUE(WaitForDevice([](const nlohmann::json& d) { return d["subscribed"] == true; }));
    // Listening has to begin before the click, since the recorder is there to catch the signal the
    // click causes.
    TestSupport::StreamRecorder<std::vector<std::string>> openedPushes{gateway.OnOpenedFromNotification()};

    EXPECT_EQ(Send({{"userId", "user-7"}, {"title", "Contest"}, {"body", "Lobby open"}}), 1);
    // The poll runs every 5 s of real time; waiting on the wire moves real time too, so only "within one
    // period" is certain.
    loop.Step(5.1);
    ASSERT_TRUE(PumpUntil([this] { return logs.Contains("[PushNotificationsGateway] Notification received: Lobby open"); }));
    EXPECT_TRUE(desktop.Shown().empty()) << "not shown while the window has focus";

    // From here the window lacks focus, so the next push must become a desktop notification. It is
    // addressed by external id where the first used the tag; both lead to the same device.
    loop.Loop().SetFocus(false);
    EXPECT_EQ(Send({{"externalUserId", "player-7"},
                    {"title", "You won"},
                    {"body", "Claim your prize"},
                    {"data", {{"gameId", "g1"}}},
                    {"url", "https://example.com/prize"}}),
              1);
    // 5.1 s is just over one polling period, so at least one poll falls due.
    loop.Step(5.1);
    ASSERT_TRUE(PumpUntil([this] { return !desktop.Shown().empty(); }));
    ASSERT_EQ(desktop.Shown().size(), 1u);
    EXPECT_EQ(desktop.Shown()[0].title, "You won");
    EXPECT_EQ(desktop.Shown()[0].body, "Claim your prize");

    // One click has four effects, checked in turn: the flag, the signal with body before title,
    // the opened address and the log line with the data.
    desktop.Click(desktop.Shown()[0].id);
    EXPECT_TRUE(Korvane::Entity::GameFlags::GotPushForGame);
    ASSERT_EQ(openedPushes.Count(), 1u);
    EXPECT_EQ(openedPushes.Last(), (std::vector<std::string>{"Claim your prize", "You won"}));
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/prize"});
    EXPECT_TRUE(logs.Contains(R"(Notification opened: Claim your prize You won {"gameId":"g1"})"));

    // Each notification is handed out once.
    loop.Step(5.1);
    // The condition is never true, so this pumps until its limit runs out and gives a repeated
    // delivery the time to arrive. The clicked notification has already left the shown list, so
    // anything found there would be a repeat.
    PumpUntil([] { return false; }, 0.3);
    EXPECT_TRUE(desktop.Shown().empty());
    loop.Loop().SetFocus(true);
}

TEST_F(PushServiceWireTest, APushWhoseAddressIsNotAWholeWebAddressOpensNothing) {
    gateway.SubscribeToPushNotifications([](bool) {});
    // Refusing the prompt does not prevent the subscription, so this device still receives the
    // push that the rest of the test needs.
    alert.Choose("Don't allow");
    EXPECT_EQ(runtime->Permission(), PushPermission::Denied);
    EXPECT_FALSE(gateway.PushNotificationsOn()) << "a denied permission still subscribes but is not on";
    ASSERT_TRUE(WaitForDevice([](const nlohmann::json& d) { return d["subscribed"] == true; }));
    loop.Loop().SetFocus(false);
    // Addressed by the push user id, which needs neither the tag nor the external id.
    Send({{"pushUserId", runtime->PushUserId()}, {"title", "T"}, {"body", "B"}, {"url", "javascript:alert(1)"}});
    loop.Step(5.1);
    ASSERT_TRUE(PumpUntil([this] { return !desktop.Shown().empty(); }));
    desktop.Click(desktop.Shown()[0].id);
    EXPECT_TRUE(opened.empty());
    // An empty list alone would also fit a click that did nothing; the log line shows that the
    // opener was asked and turned the address down.
    EXPECT_TRUE(logs.Contains("[WebAddressOpener] Not a whole http or https address"));
    loop.Loop().SetFocus(true);
}

TEST_F(PushServiceWireTest, RequestsEndedByASoftRebootsShutdownDoNotStopTheLibrary) {
    gateway.SubscribeToPushNotifications([](bool) {});
    alert.Choose("Allow");
    ASSERT_TRUE(WaitForDevice([](const nlohmann::json& d) { return d["subscribed"] == true; }));
    loop.Step(5.1);  // a poll goes out...
    client->Shutdown();  // ...and the reboot ends it without an answer
    client->Reset();
    // Focus is taken away before the push is sent, because a push received with focus would not
    // reach the desktop list that is checked below.
    loop.Loop().SetFocus(false);
    EXPECT_EQ(Send({{"userId", "user-7"}, {"title", "After"}, {"body", "the reboot"}}), 1);
    // Two periods pass, so the push may come with either poll. The test demands that polling goes
    // on after the cut, not that the very next poll succeeds.
    loop.Step(5.1);
    loop.Step(5.1);
    ASSERT_TRUE(PumpUntil([this] { return !desktop.Shown().empty(); })) << logs.AllText();
    EXPECT_EQ(desktop.Shown()[0].title, "After");
    loop.Loop().SetFocus(true);
}

TEST_F(PushServiceWireTest, TheServiceRefusesAnUnknownAppAndAWrongBearer) {
    // Sends a single request and pumps until it ends. The status is -1 while waiting, 0 when the
    // request ended without a response, and otherwise the HTTP code.
    auto call = [this](const std::string& url, const std::string& bearer) {
        Engine::HttpRequest request;
        request.url = url;
        request.headers.Set("Authorization", "Bearer " + bearer);
        int status = -1;
        client->SendWebRequest(std::move(request), [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
            status = r ? r->statusCode : 0;
        });
        PumpUntil([&] { return status != -1; });
        return status;
    };
    const std::string base = server().BaseUrl() + "/push-service/api/apps/";
    // The push user id is the registered one, so the app id and the bearer are the only wrong
    // parts of the calls below.
    const std::string notifications = "/devices/" + runtime->PushUserId() + "/notifications";
    // Both calls carry the same wrong bearer of the usual 64 characters. The unknown app gives 404
    // and the known one 401, so the app is judged before the token.
    EXPECT_EQ(call(base + "00000000-0000-0000-0000-000000000000" + notifications, std::string(64, 'a')), 404);
    EXPECT_EQ(call(base + AppId + notifications, std::string(64, 'a')), 401);
}

}  // namespace
