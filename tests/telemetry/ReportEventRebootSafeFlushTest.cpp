/*
 * Tests when the queue sends, in which order, and what happens to a record after its outcome is
 * known. Time moves only when a test steps the loop, and HTTP and telemetry answers arrive only
 * when a test gives them, so each stage can be checked separately. SignIn starts the one-second
 * flush, Sent lists what reached the fake gateway, and Answer reports success or failure back to
 * the queue. A record leaves storage when it is sent, and only a failure puts it back.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "tests/support/RestRig.h"
#include "tests/support/FakeTelemetryFunctions.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;

const char* Claims =
    R"({"zelk.claim.profile.user.id":"u1","zelk.claim.profile.photo":"avatar1","zelk.claim.profile.user.displayName":"Ann",)"
    R"("http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress":"ann@x.test","zelk.claim.profile.user.playerId":"p1",)"
    R"("zelk.claim.profile.user.goldenGameLife":"0","zelk.claim.profile.user.areMarketingMessagesAllowed":"false",)"
    R"("zelk.claim.profile.user.handColor":"Yellow","zelk.claim.profile.user.friendCodeExpiresOn":"N/A"})";
// The 600 second lifetime is far longer than the time any test here steps through.
const char* Tokens = R"({"access_token":"a","refresh_token":"r","expires_in":600})";

// The queue wired to the telemetry router and the sign-in as the app-wide container wires them; sends go to a
// recording gateway whose outcome each test decides.
class QueueFlush : public ::testing::Test {
protected:
    QueueFlush() {
        user.Setup(rig.api, rig.bus);
        user.Initialize();
        account.Setup(rig.api, rig.settings);
        login.Setup(account, user, rig.api, nullptr);
        login.Initialize();
        router.Inject(rig.bus, telemetry);
        rig.queue.InjectSenders(&router, &login, &rig.loop.Scheduler());
        rig.queue.Initialize();
        login.OnLoggedIn().Subscribe([this](uint32_t v) { signedIn.push_back(v); }).AddTo(keep);
    }
    Engine::CompositeDisposable keep;
    // The queue was given a pointer to the login, and the login was set up with the user gateway,
    // so each is disposed before what it relies on.
    ~QueueFlush() override {
        rig.queue.Dispose();
        login.Dispose();
        user.Dispose();
    }

    void SignIn() {
        login.Login("device-1", "", [] {}, {}, false);
        // Login makes two requests: the token answer has to come first, then the claims. Each
        // FindPending result is dereferenced, so the request must already be waiting at that
        // point.
        rig.http.Respond(*rig.http.FindPending("/connect/token"), 200, Tokens);
        rig.http.Respond(*rig.http.FindPending("/connect/userinfo"), 200, Claims);
        // Each sign-in must raise exactly one login notification, so the running count has to
        // match the number received.
        ASSERT_EQ(++signIns, signedIn.size());
    }
    size_t signIns = 0;
    std::vector<uint32_t> signedIn;
    // The names sent so far, in order.
    std::vector<std::string> Sent() const {
        std::vector<std::string> names;
        for (const auto& c : telemetry.calls) names.push_back(c.texts.at(0).value_or(""));
        return names;
    }
    // The index counts sends since the start of the test, because the recorded calls are not
    // cleared.
    void Answer(size_t index, bool ok) { telemetry.calls.at(index).callback(ok); }

    TestSupport::RestRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::UserServerGateway user;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    TestSupport::FakeTelemetryFunctions telemetry;
    Korvane::Interactor::Tracking::Telemetry::ReportToTelemetry router;
};

TEST_F(QueueFlush, AnEventQueuedWhileSignedOutIsSentASecondAfterSignIn) {
    rig.queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    // Five seconds without a login send nothing and leave the record stored.
    rig.loop.Step(5);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(rig.QueuedNames(), std::vector<std::string>{"Reboot"});
    SignIn();
    // 0.99 s stays just short of the first tick; the next 0.02 s brings the total to 1.01 s and
    // crosses it.
    rig.loop.Step(0.99);
    EXPECT_TRUE(Sent().empty());
    rig.loop.Step(0.02);
    ASSERT_EQ(Sent(), std::vector<std::string>{"Reboot"});
    EXPECT_EQ(telemetry.calls[0].texts[1], std::optional<std::string>("stack"));
    EXPECT_EQ(telemetry.calls[0].texts[2], std::optional<std::string>("No Stack"));
    // The send has no answer yet, but the record has already left storage.
    EXPECT_FALSE(rig.prefs.HasKey("reportQueue"));
    Answer(0, true);
    EXPECT_TRUE(log.Contains("Sent successfully Reboot"));
    EXPECT_FALSE(rig.prefs.HasKey("reportQueue"));  // a success is not written back
}

TEST_F(QueueFlush, EventsLeaveInOrderOnePerSecondAndFailuresGoBackToTheTail) {
    SignIn();
    for (const char* name : {"first", "second", "third"}) rig.queue.Report(name, "Event", name, TelemetryEventType::Ui);
    // None of these sends has been answered, so a pending send does not hold up the next one.
    for (int second = 1; second <= 3; ++second) {
        rig.loop.Step(1);
        EXPECT_EQ(Sent().size(), static_cast<size_t>(second));
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"first", "second", "third"}));
    // Unreachable service: each failure goes to the tail; the three keep circulating in their order.
    for (size_t i = 0; i < 3; ++i) Answer(i, false);
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"first", "second", "third"}));
    // Two more rounds in which each send fails before the next tick, adding six sends to the first
    // three.
    for (size_t round = 0; round < 2; ++round) {
        for (int k = 0; k < 3; ++k) {
            rig.loop.Step(1);
            Answer(telemetry.calls.size() - 1, false);
        }
    }
    EXPECT_EQ(Sent(), (std::vector<std::string>{"first", "second", "third", "first", "second", "third", "first",
                                                "second", "third"}));
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"first", "second", "third"}));
    // A failure while others wait lands behind them.
    rig.loop.Step(1);
    // The tenth send has taken first out of storage, leaving two records waiting.
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"second", "third"}));
    Answer(telemetry.calls.size() - 1, false);
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"second", "third", "first"}));
    // The interval keeps running on an empty queue.
    for (size_t i = 0; i < 3; ++i) {
        rig.loop.Step(1);
        Answer(telemetry.calls.size() - 1, true);
    }
    rig.loop.Step(3);
    // 3 unanswered at first, 6 in the two rounds, 1 that failed behind the others and 3 successes
    // make 13; the three idle seconds add none.
    EXPECT_EQ(Sent().size(), 13u);
    EXPECT_FALSE(rig.prefs.HasKey("reportQueue"));
}

TEST_F(QueueFlush, ASecondSignInRestartsTheFlushWithoutDoublingIt) {
    // Four events, one more than the three sends expected at the end, so that a doubled flush
    // would show up as a fourth send.
    for (const char* name : {"a", "b", "c", "d"}) rig.queue.Report(name, "Event", name, TelemetryEventType::Ui);
    SignIn();
    rig.loop.Step(0.5);
    SignIn();
    rig.loop.Step(0.9);
    EXPECT_TRUE(Sent().empty());  // the first sign-in's tick at 1 s was cancelled
    // The second sign-in came at 0.5 s, so its first tick is at 1.5 s. The steps so far reach 1.4
    // s and this one reaches 1.51 s.
    rig.loop.Step(0.11);
    EXPECT_EQ(Sent().size(), 1u);
    // Time is now 3.51 s, past the ticks at 1.5, 2.5 and 3.5 s, which makes three sends.
    rig.loop.Step(2);
    EXPECT_EQ(Sent().size(), 3u);
}

TEST_F(QueueFlush, ASendInFlightAtDisposeIsLostAndNothingComesBack) {
    SignIn();
    rig.queue.Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    rig.loop.Step(1);
    ASSERT_EQ(Sent().size(), 1u);
    rig.queue.Dispose();
    // The fake still holds the callback, so it runs after Dispose; it must stay callable and must
    // not write the record back.
    Answer(0, false);
    EXPECT_FALSE(rig.prefs.HasKey("reportQueue"));
    rig.loop.Step(3);
    EXPECT_EQ(Sent().size(), 1u);
}

}  // namespace
