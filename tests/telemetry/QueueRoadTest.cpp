/*
 * Drives queued reports through sign-in, router and gateway to the development server, then reads
 * back what the server accepted. A report is stored first; once the user is signed in, the queue
 * releases one record per second of game time. Tick advances that time, while PumpUntil waits for
 * the network work to finish. The server's answer decides whether a record is gone for good or
 * returns to the queue.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "telemetry/entity/TelemetryHost.h"
#include "telemetry/gateway/TelemetryGateway.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;
using nlohmann::json;

// The reboot-safe queue on the sign-in road against devserver: sign-in, identity, telemetry route, all over
// TLS on loopback, the sends through the real gateway.
class QueueRoad : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or fatal failure in the base SetUp only returns from that function, so it has to
        // be checked again here before the server and client are used.
        if (IsSkipped() || HasFatalFailure()) return;
        deviceId = Engine::DeviceIdentifier(folder.Path()).Value();
        settings.telemetryTrackUrl = "https://localhost:" + std::to_string(server().Port()) + "/v2/track";
        settings.telemetryInstrumentationKeys = {
            {Korvane::Entity::ServerConnectionType::Production, "d1f7b3e9-5a2c-4d8f-96e1-3c7a9f5b2d84"}};
        Korvane::Gateway::Telemetry::TelemetryGateway::DeviceData device;
        device.deviceId = deviceId;
        device.buildNumber = "1";
        gateway.Setup(settings, *client, loop.Clock(), device);
        router.Inject(bus, gateway);
        queue.InjectSenders(&router, &login, &loop.Scheduler());
        queue.Initialize();
    }
    void TearDown() override {
        // The queue goes first because its sends run through the router into the gateway.
        queue.Dispose();
        gateway.Dispose();
        // The telemetry domain is not held by this fixture, so it is put back to its default;
        // otherwise a changed domain would carry over into later tests in the same process.
        Korvane::Entity::Telemetry::TelemetryHost::SetTelemetryDomain(
            std::string(Korvane::Entity::Telemetry::TelemetryHost::DefaultDomain));
        ServerDevServerTest::TearDown();
    }

    void SignIn() {
        bool done = false;
        // The callback captures a local by reference, which is why the function pumps until the
        // login has reported back.
        login.Login(deviceId, "", [&] { done = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return done; }));
    }
    std::vector<std::string> AcceptedNames() {
        std::vector<std::string> names;
        json items = server().Get("/telemetry")["items"];
        for (const auto& item : items) {
            names.push_back(item["data"]["baseData"]["name"].get<std::string>());
        }
        return names;
    }
    size_t Posts() { return server().Requests("/v2/track").size(); }
    // Steps one second of game time and waits until that tick's send has been answered.
    void Tick() {
        // Counted before the step, so that a request sent during the step is seen as new. With
        // nothing queued no request follows and the wait fails, so call this only when a record is
        // due.
        size_t before = Posts();
        loop.Step(1);
        ASSERT_TRUE(PumpUntil([&] { return Posts() > before && client->ActiveRequests() == 0; }));
    }

    TestSupport::TempFolder folder;
    std::string deviceId;
    Korvane::Gateway::Telemetry::TelemetryGateway gateway;
    Korvane::Interactor::Tracking::Telemetry::ReportToTelemetry router;
};

TEST_F(QueueRoad, ARebootQueuedWhileSignedOutIsDeliveredASecondAfterSignIn) {
    queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    SignIn();
    // Signing in alone posts nothing; the first send waits for the first tick.
    EXPECT_EQ(Posts(), 0u);
    Tick();
    EXPECT_EQ(AcceptedNames(), std::vector<std::string>{"[Mobile] Reboot"});
    EXPECT_EQ(server().Get("/telemetry")["refused"].size(), 0u);
    EXPECT_FALSE(prefs.HasKey("reportQueue"));
    EXPECT_TRUE(log.Contains("Sent successfully Reboot"));
}

TEST_F(QueueRoad, WhileTheServiceAnswers500TheQueueRotatesAndLosesNothing) {
    SignIn();
    // Three scripted failures, one for each queued event; later requests are accepted again.
    server().Script({{"path", "/v2/track"}, {"action", "reply"}, {"status", 500}, {"times", 3}});
    for (const char* name : {"first", "second", "third"}) queue.Report(name, "Event", name, TelemetryEventType::Ui);
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_TRUE(AcceptedNames().empty());
    std::vector<std::string> queued;
    auto stored = queue.LoadQueue();
    ASSERT_TRUE(stored);
    for (const auto& record : *stored) queued.push_back(record.Get("eventName").value_or(""));
    // Each failed record moves to the tail: first, second, third becomes second, third, first
    // after one tick, and after three ticks the starting order is back.
    EXPECT_EQ(queued, (std::vector<std::string>{"first", "second", "third"}));
    for (int i = 0; i < 3; ++i) Tick();
    EXPECT_EQ(AcceptedNames(), (std::vector<std::string>{"[Mobile] first", "[Mobile] second", "[Mobile] third"}));
    EXPECT_FALSE(prefs.HasKey("reportQueue"));
}

}  // namespace
