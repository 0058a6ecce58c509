/*
 * Tests the push gateway and its use case against a library double, fixing which library calls are
 * made, in which order, and what the caller, the event report and the log get to hear. Subscribing
 * with a known permission runs straight through; with an undetermined one it waits for the prompt,
 * which the test answers by hand. Both ways tag the device, set the external id and switch the
 * subscription on. A sign-in can also renew the subscription, so the real sign-in use case runs on
 * recorded HTTP requests. The double answers within the call, so no test has to wait.
 */
#include <gtest/gtest.h>

#include "frame/entity/GameFlags.h"
#include "engine/prefs/MemoryPreferences.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/LoginUser.h"
#include "telemetry/gateway/PushNotificationsServerGateway.h"
#include "telemetry/interactor/SendEventsToAttribution.h"
#include "telemetry/interactor/SetPushNotifications.h"
#include "engine/core/Container.h"
#include "tests/support/RestRig.h"
#include "tests/support/FakePushLibrary.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using Korvane::Gateway::PushPermission;
using Perm = PushPermission;

constexpr const char* Tokens = R"({"access_token":"a","refresh_token":"r","expires_in":600})";
// The user and player ids are those of the fake user gateway, so a sign-in brings back the same
// player.
constexpr const char* Claims =
    R"({"zelk.claim.profile.user.id":"user-7","zelk.claim.profile.photo":"avatar1","zelk.claim.profile.user.displayName":"Ann",)"
    R"("http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress":"ann@x.test","zelk.claim.profile.user.playerId":"player-7",)"
    R"("zelk.claim.profile.user.goldenGameLife":"0","zelk.claim.profile.user.areMarketingMessagesAllowed":"false",)"
    R"("zelk.claim.profile.user.handColor":"Yellow","zelk.claim.profile.user.friendCodeExpiresOn":"N/A"})";

// The gateway and the use case on a push library double, with a player signed in on the fake user gateway and
// the real sign-in use case on the recording HTTP client.
class PushSubscriptionTest : public ::testing::Test {
protected:
    // The player is signed in before anything starts. No test starts the library itself: by the
    // end of this constructor it has been started once, which the first test counts.
    PushSubscriptionTest() {
        users.SignIn("player-7", "user-7", "Ann");
        gateway.Setup(users, rig.prefs, library, "c8e2f6a4-3b9d-4f1e-a7c5-6d2b8e4f0a93", "https://push.test/api/");
        serverUser.Setup(rig.api, rig.bus);
        serverUser.Initialize();
        account.Setup(rig.api, rig.settings);
        login.Setup(account, serverUser, rig.api, nullptr);
        login.Initialize();
        use.Setup(gateway, login, rig.bus);
        use.Initialize();
    }
    // The use case goes before the gateway and the sign-in it was set up on. One test has already
    // disposed the use case and the gateway by then, so a second Dispose must do no harm.
    ~PushSubscriptionTest() override {
        use.Dispose();
        gateway.Dispose();
        login.Dispose();
        serverUser.Dispose();
    }
    // A sign-in with the device identifier: the signal comes once the profile was read.
    void SignInAgain() {
        // Recording starts before the login, so the signal cannot be missed.
        TestSupport::StreamRecorder<uint32_t> signedIn{login.OnLoggedIn()};
        login.Login("device-1", "", {}, {}, false);
        // The profile request exists only after the token was answered, so the two must be found
        // and answered in this order.
        auto token = rig.http.FindPending("/connect/token");
        ASSERT_TRUE(token.has_value());
        rig.http.Respond(*token, 200, Tokens);
        auto profile = rig.http.FindPending("/connect/userinfo");
        ASSERT_TRUE(profile.has_value());
        rig.http.Respond(*profile, 200, Claims);
        ASSERT_EQ(signedIn.Count(), 1u);
    }
    // The answers given to this call so far (later answers land in `late`).
    std::vector<std::string> Subscribe() {
        // Shared because the callback can outlive this call: with an undetermined permission it
        // runs when the prompt is answered. The caller gets a copy, which is empty in that case
        // and stays so.
        auto answers = std::make_shared<std::vector<std::string>>();
        use.Subscribe([this, answers](bool flag) {
            answers->push_back(flag ? "true" : "false");
            late.push_back(flag ? "true" : "false");
        });
        return *answers;
    }
    // Also receives the answers that came at once, so its last element is the newest answer of
    // either kind.
    std::vector<std::string> late;

    TestSupport::RestRig rig;
    TestSupport::LogCapture logs;
    TestSupport::FakeUserGateway users;
    TestSupport::FakePushLibrary library;
    Korvane::Gateway::PushNotificationsServerGateway gateway;
    Korvane::Gateway::UserServerGateway serverUser;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::Communication::SetPushNotifications use;
    // Built from the gateway's signal, so it must stay declared after the gateway. It listens
    // before the constructor body runs and therefore counts from the very start.
    TestSupport::StreamRecorder<Engine::Unit> subscribed{gateway.OnSubscribed()};
};

TEST_F(PushSubscriptionTest, StartsTheLibraryOnceWithItsAppIdAndNoPromptOrForegroundDisplay) {
    EXPECT_EQ(library.starts, 1);
    EXPECT_EQ(library.appId, "c8e2f6a4-3b9d-4f1e-a7c5-6d2b8e4f0a93");
    EXPECT_FALSE(library.settings.autoPrompt);
    EXPECT_TRUE(library.settings.inAppLaunchUrl);
    EXPECT_EQ(library.settings.serviceUrl, "https://push.test/api/");
    EXPECT_FALSE(library.inFocusDisplaying);
    // Both handlers must be in place once the fixture is built, since opened and received pushes
    // reach the gateway through them.
    EXPECT_TRUE(library.handlers.opened && library.handlers.received);
}

TEST_F(PushSubscriptionTest, EachSubscriptionSendsThePushTokenToAttributionWhenTheDeviceHasOne) {
    // As the app-wide container wires it: the ids come from the push library, the signal from the gateway.
    Engine::Container container("attribution");
    container.BindInstance<Engine::IClock>(rig.loop.Clock());
    // The fixture's own objects are bound, not new ones, so what the attribution use case sees is
    // what the test changes on the library and triggers through the gateway.
    container.BindInstance<TestSupport::FakePushLibrary, Korvane::Gateway::IPushLibrary>(library);
    container.BindInstance<Korvane::Gateway::PushNotificationsServerGateway, Korvane::Gateway::IPushNotificationsGateway>(
        gateway);
    container.BindSingle<Korvane::Interactor::SendEventsToAttribution>();
    // An empty result means that the container was built without an error.
    ASSERT_EQ(container.Build(), std::nullopt);
    library.permission = Perm::Granted;

    EXPECT_EQ(Subscribe(), std::vector<std::string>{"true"});
    // The ids are asked for after the subscription calls, and anew each time. That is why the
    // token set below is picked up by the second subscription although the first found none.
    EXPECT_EQ(library.calls.back(), "ids");
    EXPECT_TRUE(logs.Contains("[Attribution] Device not registered for push notifications. No push token found"));
    EXPECT_FALSE(logs.Contains("Push token sent successfully"));

    library.pushToken = "device-push-token-1";
    EXPECT_EQ(Subscribe(), std::vector<std::string>{"true"});
    EXPECT_TRUE(logs.Contains("[Attribution] Will set device token"));
    EXPECT_TRUE(logs.Contains("[Attribution] Push token sent successfully"));
    EXPECT_FALSE(logs.Contains("device-push-token-1")) << "the token is never logged";
    // Ends the attribution use case while the gateway it listens to is still alive.
    container.Dispose();
}

// A permission that was settled before the call, so no prompt is needed.
struct GrantedCase {
    const char* name;
    Perm permission;
    bool on;  // PushNotificationsOn afterwards
};

class PushPermissionKnownTest : public PushSubscriptionTest, public ::testing::WithParamInterface<GrantedCase> {};

TEST_P(PushPermissionKnownTest, AKnownPermissionTagsSubscribesAndAnswersTrueWithoutAPrompt) {
    const auto& c = GetParam();
    library.permission = c.permission;
    // Still false although the permission is known: what counts is whether this app has subscribed
    // before, and the stored value turns to 1 below without any prompt.
    EXPECT_FALSE(gateway.UserEverAskedForPermission());
    EXPECT_EQ(Subscribe(), std::vector<std::string>{"true"}) << c.name;
    EXPECT_EQ(library.prompts, 0) << c.name;
    // The order matters: the device carries its tag and external id before the subscription is
    // switched on.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"tag userId=user-7", "external player-7", "subscription on"}))
        << c.name;
    EXPECT_EQ(subscribed.Count(), 1u) << c.name;
    EXPECT_TRUE(rig.events.Has("SU-NotificationsOn")) << c.name;
    EXPECT_EQ(rig.prefs.GetInt("AskedPush", 0), 1) << c.name;
    EXPECT_EQ(gateway.PushNotificationsOn(), c.on) << c.name << ": only a granted permission counts as on";
    EXPECT_TRUE(logs.Contains("[PushNotificationsGateway] Subscribe to push")) << c.name;
    EXPECT_TRUE(logs.Contains("[PushNotificationsGateway] Subscribing on")) << c.name;
}

// The denied case is the telling one: the caller hears true and the signal fires, yet push does
// not count as on.
INSTANTIATE_TEST_SUITE_P(Permissions, PushPermissionKnownTest,
                         ::testing::Values(GrantedCase{"granted", Perm::Granted, true},
                                           GrantedCase{"denied", Perm::Denied, false}));

// One way the prompt can end, with what the caller hears, how many subscription signals follow and
// whether the switch-on is reported.
struct PromptCase {
    const char* name;
    Perm answer;
    const char* result;
    size_t subscribedSignals;
    bool reportedOn;
};

class PushPromptTest : public PushSubscriptionTest, public ::testing::WithParamInterface<PromptCase> {};

TEST_P(PushPromptTest, ThePromptPathSubscribesWhateverTheAnswerAndSignalsOnlyAnAcceptance) {
    const auto& c = GetParam();
    auto answers = std::make_shared<std::vector<std::string>>();
    use.Subscribe([answers](bool flag) { answers->push_back(flag ? "true" : "false"); });
    EXPECT_EQ(library.prompts, 1) << c.name;
    // The caller stays without an answer while the prompt is open.
    EXPECT_TRUE(answers->empty()) << c.name;
    EXPECT_EQ(rig.prefs.GetInt("AskedPush", 0), 1) << c.name << ": written before the answer";
    EXPECT_TRUE(logs.Contains("[PushNotificationsGateway] Asking permission")) << c.name;

    library.AnswerPrompt(c.answer);
    EXPECT_EQ(*answers, std::vector<std::string>{c.result}) << c.name;
    // The same three calls follow the prompt in every case. The answer changes only what is said
    // about it: result, signal and event.
    EXPECT_EQ(library.calls, (std::vector<std::string>{"prompt", "tag userId=user-7", "external player-7",
                                                       "subscription on"}))
        << c.name;
    EXPECT_EQ(subscribed.Count(), c.subscribedSignals) << c.name;
    EXPECT_EQ(rig.events.Has("SU-NotificationsOn"), c.reportedOn) << c.name;
}

// A dismissed prompt leaves the permission undetermined and is treated like a refusal: false, no
// signal, no event.
INSTANTIATE_TEST_SUITE_P(Answers, PushPromptTest,
                         ::testing::Values(PromptCase{"accepted", Perm::Granted, "true", 1, true},
                                           PromptCase{"refused", Perm::Denied, "false", 0, false},
                                           PromptCase{"dismissed", Perm::NotDetermined, "false", 0, false}));

TEST_F(PushSubscriptionTest, ASecondSubscribeDuringThePromptAnswersTheReplacedCallerFalseAtOnce) {
    std::vector<std::string> answers;
    use.Subscribe([&](bool flag) { answers.push_back(std::string("first ") + (flag ? "true" : "false")); });
    use.Subscribe([&](bool flag) { answers.push_back(std::string("second ") + (flag ? "true" : "false")); });
    // There is room for one waiting caller. The first is told false as soon as it is replaced, so
    // it is not left waiting for good.
    EXPECT_EQ(answers, std::vector<std::string>{"first false"});
    library.AnswerPrompt(Perm::Granted);
    // The prompt's answer goes to the second caller alone, and a single signal comes from the two
    // calls.
    EXPECT_EQ(answers, (std::vector<std::string>{"first false", "second true"}));
    EXPECT_EQ(subscribed.Count(), 1u);
}

TEST_F(PushSubscriptionTest, WithoutAPlayerProfileTheFailureIsReportedAndTheAnswerIsFalse) {
    // With the profile gone there is no user id for the tag, so the subscription fails although
    // the permission is granted.
    users.user.reset();
    library.permission = Perm::Granted;
    EXPECT_EQ(Subscribe(), std::vector<std::string>{"false"});
    EXPECT_EQ(rig.prefs.GetInt("AskedPush", 0), 1) << "written first, as in the specified order";
    EXPECT_TRUE(logs.Contains("No player profile to tag the push subscription with"));
    // The failure is caught and logged as one error, and the caller still gets an answer.
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(subscribed.Count(), 0u);

    // The same on the prompt's road, which a library callback takes.
    library.permission = Perm::NotDetermined;
    // Empty because the prompt is still open; the answer shows up later in the collected list.
    EXPECT_TRUE(Subscribe().empty());
    library.AnswerPrompt(Perm::Granted);
    EXPECT_EQ(late.back(), "false");
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 2u);
    EXPECT_EQ(subscribed.Count(), 0u);
    EXPECT_FALSE(rig.events.Has("SU-NotificationsOn"));
}

TEST_F(PushSubscriptionTest, WithoutAProfileThePromptAnswerIsFalseForItsCaller) {
    users.user.reset();
    std::vector<bool> answers;
    use.Subscribe([&](bool flag) { answers.push_back(flag); });
    library.AnswerPrompt(Perm::Granted);
    // Comparing the whole list also rules out a second answer to the same caller.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(PushSubscriptionTest, UnsubscribeSwitchesOffRemovesTheExternalIdKeepsTheTagAndReportsOff) {
    library.permission = Perm::Granted;
    Subscribe();
    // Calls and events of the subscription are dropped, so the checks below see those of the
    // unsubscribing alone.
    library.calls.clear();
    rig.events.Clear();
    use.Unsubscribe();
    EXPECT_EQ(library.calls, (std::vector<std::string>{"subscription off", "remove external"}));
    // The tag is left on the device on purpose of the call order above: no call removes it.
    EXPECT_EQ(library.tags.at("userId"), "user-7");
    EXPECT_TRUE(rig.events.Has("SU-NotificationsOff"));
    // The permission is still granted, so the false comes from the subscription being off.
    EXPECT_FALSE(gateway.PushNotificationsOn());
    EXPECT_TRUE(logs.Contains("[PushNotificationsGateway] Subscribing off"));
}

TEST_F(PushSubscriptionTest, ASignInRenewsTheSubscriptionOnlyWhilePushIsOn) {
    SignInAgain();
    // The first sign-in happens with push off and must leave neither a library call nor the stored
    // mark behind.
    EXPECT_TRUE(library.calls.empty()) << "push off: the push service is not touched";
    EXPECT_FALSE(rig.prefs.HasKey("AskedPush"));

    library.permission = Perm::Granted;
    // Set on the library directly instead of through Subscribe, so every call and signal counted
    // below comes from the sign-in.
    library.subscribed = true;
    SignInAgain();
    EXPECT_EQ(library.calls, (std::vector<std::string>{"tag userId=user-7", "external player-7", "subscription on"}));
    EXPECT_EQ(subscribed.Count(), 1u);
    EXPECT_FALSE(rig.events.Has("SU-NotificationsOn")) << "the renewal is not the player's choice";
}

TEST_F(PushSubscriptionTest, AnOpenedPushSetsTheFlagAndCarriesBodyThenTitleAReceivedOneClearsTheShownOnes) {
    Korvane::Entity::GameFlags::GotPushForGame = false;
    TestSupport::StreamRecorder<std::vector<std::string>> opened{gateway.OnOpenedFromNotification()};
    // The push is given with its title before its body, while the signal and the log line have the
    // body first; the comparison below fails if the two are swapped.
    library.handlers.opened({"1", "Contest", "Starts in 5 minutes", R"({"gameId":"g1"})", ""});
    EXPECT_TRUE(Korvane::Entity::GameFlags::GotPushForGame);
    ASSERT_EQ(opened.Count(), 1u);
    EXPECT_EQ(opened.Last(), (std::vector<std::string>{"Starts in 5 minutes", "Contest"}));
    EXPECT_TRUE(logs.Contains(
        R"([PushNotificationsGateway] Notification opened: Starts in 5 minutes Contest {"gameId":"g1"})"));

    library.handlers.received({"2", "Prize", "You won", "", ""});
    EXPECT_TRUE(logs.Contains("[PushNotificationsGateway] Notification received: You won"));
    // Receiving a push makes a single library call, which clears the notifications on show.
    EXPECT_EQ(library.calls, std::vector<std::string>{"clear shown"});
    // The flag is static, so it is cleared for the tests that follow.
    Korvane::Entity::GameFlags::GotPushForGame = false;
}

TEST_F(PushSubscriptionTest, AfterDisposeTheLibraryHandlersAndALatePromptAnswerReachNothing) {
    // Copied while still set, because disposing the gateway empties the library's own handlers.
    auto handlers = library.handlers;
    // Leaves a prompt open, so that its answer can come after the gateway is gone.
    use.Subscribe([](bool) {});
    use.Dispose();
    gateway.Dispose();
    EXPECT_FALSE(library.handlers.opened) << "the handlers were removed";
    Korvane::Entity::GameFlags::GotPushForGame = false;
    handlers.opened({"1", "T", "B", "", ""});  // a callback captured before the reboot
    library.AnswerPrompt(Perm::Granted);
    EXPECT_FALSE(Korvane::Entity::GameFlags::GotPushForGame);
    // The prompt is still the only call: the late acceptance neither tagged nor subscribed the
    // device.
    EXPECT_TRUE(library.calls == std::vector<std::string>{"prompt"});
}

}  // namespace
