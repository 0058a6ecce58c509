/*
 * Covers signing in, registering and re-reading the profile when the dashboard loads, with a fake
 * HTTP client and a loop stepped by hand. A sign-in takes two requests in a row, a token from
 * /connect/token and then the claims from /connect/userinfo, and success is reported only after
 * the second. Tests answer pending requests by path or index and move time with rig.loop.Step, so
 * a delayed retry happens exactly when a test lets it. The registration and dashboard tests build
 * their own rig instead of using the login fixture.
 */
#include <gtest/gtest.h>

#include "frame/entity/GameFlags.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/IEngineAnalytics.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RefreshAccountDataOnDashLoad.h"
#include "server/interactor/RegisterAccount.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using ServerTests::ServerRig;

// A complete profile. The claims are strings throughout, including the number "0" and the flag
// "false".
const char* ReadyClaims =
    R"({"zelk.claim.profile.user.id":"u1","zelk.claim.profile.photo":"avatar1","zelk.claim.profile.user.displayName":"Ann",)"
    R"("http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress":"ann@x.test","zelk.claim.profile.user.playerId":"p1",)"
    R"("zelk.claim.profile.user.goldenGameLife":"0","zelk.claim.profile.user.areMarketingMessagesAllowed":"false",)"
    R"("zelk.claim.profile.user.handColor":"Yellow","zelk.claim.profile.user.friendCodeExpiresOn":"N/A"})";
// The same user with only an id and a photo. It is answered with status 200, yet the sign-in must
// treat it as a profile that is not ready.
const char* NotReadyClaims = R"({"zelk.claim.profile.user.id":"u1","zelk.claim.profile.photo":"avatar1"})";
const char* Tokens = R"({"access_token":"a","refresh_token":"r","expires_in":600})";

struct RecordingAnalytics final : Korvane::Gateway::IEngineAnalytics {
    void CustomEvent(const std::string& name, const std::map<std::string, std::string>& parameters) override {
        events.emplace_back(name, parameters);
    }
    // Kept in call order, since the tests compare by position.
    std::vector<std::pair<std::string, std::map<std::string, std::string>>> events;
};

class LoginUserTest : public ::testing::Test {
protected:
    // The gateways are set up before login, which is handed both of them.
    LoginUserTest() {
        user.Setup(rig.api, rig.bus);
        user.Initialize();
        account.Setup(rig.api, rig.settings);
        login.Setup(account, user, rig.api, &analytics);
        login.Initialize();
    }
    // Finds the unanswered request for a path. If there is none, the failure is recorded with the
    // path and index 0 is returned, so the test runs on and later failures may only follow from
    // this one.
    size_t Pending(const char* path) {
        auto i = rig.http.FindPending(path);
        EXPECT_TRUE(i.has_value()) << path;
        return i.value_or(0);
    }

    ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::UserServerGateway user;
    Korvane::Gateway::AccountServerGateway account;
    RecordingAnalytics analytics;
    Korvane::Interactor::LoginUser login;
    // Has to stand after login, because its initialiser subscribes to a stream that login owns.
    TestSupport::StreamRecorder<uint32_t> loggedIn{login.OnLoggedIn()};
};

TEST_F(LoginUserTest, InitialiseSetsTheSevenSecondRequestTimeout) {
    EXPECT_EQ(rig.http.RequestTimeoutSeconds(), 7);
}

// Runs both kinds of sign-in one after the other on the same fixture, so the counts add up across
// the rounds.
TEST_F(LoginUserTest, SignInReadsTheProfileBeforeTheSignal) {
    for (bool fromRegistration : {false, true}) {
        bool ok = false;
        login.Login("device-1", "ignored", [&] { ok = true; }, {}, fromRegistration);
        rig.http.Respond(Pending("/connect/token"), 200, Tokens);
        // In the second round the expected 1 is the signal left from the first. The token answer
        // alone therefore raises no signal in either round; the second one comes after the
        // profile.
        EXPECT_EQ(loggedIn.Count(), fromRegistration ? 1u : 0u);
        rig.http.Respond(Pending("/connect/userinfo"), 200, ReadyClaims);
        EXPECT_TRUE(ok);
    }
    EXPECT_EQ(loggedIn.Count(), 2u);
    ASSERT_EQ(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0].first, "onLoggedInByCredentials");
    EXPECT_EQ(analytics.events[1].first, "onLoggedInByRegistration");
    EXPECT_EQ(analytics.events[1].second.at("user"), "Ann");
    EXPECT_EQ(analytics.events[1].second.at("email"), "ann@x.test");
}

// Follows one sign-in through three unready profiles to success, then shows that other failures go
// straight back to the caller without a repeat.
TEST_F(LoginUserTest, ProfileNotReadyRetriesAfterHalfASecondWithoutLimitOtherFailuresGoBack) {
    std::optional<std::string> error;
    bool ok = false;
    login.Login("device-1", "", [&] { ok = true; }, [&](const std::optional<std::string>& e) { error = e; }, true);
    for (int round = 0; round < 3; ++round) {
        rig.http.Respond(Pending("/connect/token"), 200, Tokens);
        rig.http.Respond(Pending("/connect/userinfo"), 200, NotReadyClaims);
        // The 0.49 second step stays below the half-second delay and must send nothing. Another
        // 0.02 makes 0.51, which passes it and sends exactly one new request.
        size_t sent = rig.http.Count();
        rig.loop.Step(0.49);
        EXPECT_EQ(rig.http.Count(), sent);
        rig.loop.Step(0.02);
        EXPECT_EQ(rig.http.Count(), sent + 1);  // the grant again
    }
    rig.http.Respond(Pending("/connect/token"), 200, Tokens);
    rig.http.Respond(Pending("/connect/userinfo"), 200, ReadyClaims);
    EXPECT_TRUE(ok);
    // The unready rounds stay hidden from the caller, who hears only of the final success.
    EXPECT_FALSE(error);
    // Four token answers were given, but only the completed sign-in raises the signal.
    EXPECT_EQ(loggedIn.Count(), 1u);
    EXPECT_EQ(analytics.events.back().first, "onLoggedInByCredentials");  // the repeats are not from registration

    // The errors come from three places: a server code turned into a sentence for the player, the
    // name of the HTTP status, and a fixed text for a 200 answer with an empty body.
    struct Case {
        const char* path;
        int status;
        const char* body;
        std::optional<std::string> error;
    } cases[] = {
        {"/connect/token", 400, R"({"error_description":"invalid_username_or_password"})",
         "Your password was incorrect. Please try again."},
        {"/connect/userinfo", 401, "", "Unauthorized"},
        {"/connect/userinfo", 200, "", "UserInfoNullResponse"},
    };
    for (const auto& c : cases) {
        // Starts as "unset" so that a callback that was never called fails the comparison.
        std::optional<std::string> failure = "unset";
        login.Login("device-1", "", {}, [&](const std::optional<std::string>& e) { failure = e; }, false);
        // The profile is requested only after a token was granted, so these cases need a good
        // token answer first.
        if (std::string(c.path) == "/connect/userinfo") rig.http.Respond(Pending("/connect/token"), 200, Tokens);
        rig.http.Respond(Pending(c.path), c.status, c.body);
        EXPECT_EQ(failure, c.error) << c.path;
        // A full second is longer than the retry delay, so a scheduled repeat would show up here.
        rig.loop.Step(1);
        EXPECT_EQ(rig.http.ActiveRequests(), 0u);  // no repeat
    }
}

TEST_F(LoginUserTest, AutomaticSignInReusesOrRenewsAndDoesNotRepeat) {
    // A token with 100 seconds left is reused: no token request goes out, and the sign-in moves
    // directly to the profile.
    rig.prefs.SetString("AccessToken", "still-good");
    rig.prefs.SetInt("AccessTokenExpireTime", rig.NowEpoch() + 100);
    rig.prefs.SetString("RefreshToken", "r");
    bool ok = false;
    login.AutomaticLogin([&] { ok = true; }, {});
    EXPECT_FALSE(rig.http.FindPending("/connect/token"));
    rig.http.Respond(Pending("/connect/userinfo"), 200, ReadyClaims);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(account.IsSignedIn());
    EXPECT_EQ(loggedIn.Count(), 1u);
    // Automatic sign-in raises the signal but sends no analytics event, unlike Login.
    EXPECT_TRUE(analytics.events.empty());

    // An expiry time of 0 makes the stored token out of date, so this round has to ask for a new
    // one first.
    rig.prefs.SetInt("AccessTokenExpireTime", 0);
    std::optional<std::string> error;
    login.AutomaticLogin({}, [&](const std::optional<std::string>& e) { error = e; });
    rig.http.Respond(Pending("/connect/token"), 200, Tokens);
    rig.http.Respond(Pending("/connect/userinfo"), 200, NotReadyClaims);
    // Here an unready profile goes back to the caller as an error, whereas Login would wait and
    // try again.
    EXPECT_EQ(error, "UserProfileIsNotReady");
    rig.loop.Step(1);
    EXPECT_EQ(rig.http.ActiveRequests(), 0u);
    EXPECT_EQ(loggedIn.Count(), 1u);
}

// Exactly two arguments after the program name are taken as user and password, and neither may be
// an option. "--frames 100" has the right count but is still ignored, as is an option in second
// place.
TEST_F(LoginUserTest, CommandLineSignInNeedsExactlyTwoArguments) {
    // Too few or too many arguments, or the program's own options, sign nobody in.
    const std::vector<std::vector<std::string>> ignored = {
        {"korvane", "only-one"},
        {"korvane", "a", "b", "c"},
        {"korvane", "--frames", "100"},
        {"korvane", "--screenshot", "out.png"},
        {"korvane", "device-cli", "--headless"},
    };
    for (const auto& arguments : ignored) {
        login.SetCommandLine(arguments);
        login.AutomaticLoginFromParams({}, {});
        // The lists run on one rig, so a single unwanted request would fail this case and those
        // after it.
        EXPECT_EQ(rig.http.Count(), 0u) << arguments[1];
    }
    login.SetCommandLine({"korvane", "device-cli", "pw"});
    login.AutomaticLoginFromParams({}, {});
    ASSERT_EQ(rig.http.Count(), 1u);
    EXPECT_EQ(TestSupport::FakeHttpClient::FormOf(rig.http.Last()).back(), "Username=device-cli");
    // (The log's masking treats the word after "password" as a secret, so only the start is checked.)
    EXPECT_TRUE(log.Contains("User and password"));
    // The user name must reach the form but not the log.
    EXPECT_FALSE(log.Contains("device-cli"));
}

// A retry is waiting when Dispose is called. Two seconds cover its half-second delay several
// times, and still no request may follow.
TEST_F(LoginUserTest, DisposeCancelsThePendingRetry) {
    login.Login("device-1", "", {}, {}, false);
    rig.http.Respond(Pending("/connect/token"), 200, Tokens);
    rig.http.Respond(Pending("/connect/userinfo"), 200, NotReadyClaims);
    login.Dispose();
    size_t sent = rig.http.Count();
    rig.loop.Step(2);
    EXPECT_EQ(rig.http.Count(), sent);
}

// Goes through a refused registration and then a successful one with a friend code on the same
// rig.
TEST(RegisterAccountTest, SuccessMarksTheRunRegisteredAndReportsAFriendCode) {
    ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::AccountServerGateway account;
    account.Setup(rig.api, rig.settings);
    Korvane::Interactor::RegisterAccount registration;
    registration.Setup(account, rig.bus);
    TestSupport::StreamRecorder<uint32_t> registered(registration.OnRegistered());
    TestSupport::StreamRecorder<uint32_t> friendUsed(registration.OnUsedFriendCode());
    // This flag is shared by the whole program, so it is cleared here and again at the end.
    // Otherwise the result would depend on which tests ran before, and would leak into later ones.
    Korvane::Entity::GameFlags::Registered = false;

    std::optional<std::string> error;
    registration.Register("d", "", "Ann", false, 0, nullptr, "", 0, {}, [&](const std::optional<std::string>& e) { error = e; });
    rig.http.Respond(0, 400, R"({"Errors":["contains profanity"]})");
    // The server's own wording is replaced by a message meant for the player.
    EXPECT_EQ(error, "Please choose different username");
    EXPECT_FALSE(Korvane::Entity::GameFlags::Registered);
    EXPECT_EQ(registered.Count(), 0u);

    bool ok = false;
    // "Bob" is the friend code. The callback stores whether the registered signal had already been
    // counted, which pins the order: signal first, then the success callback.
    registration.Register("d", "", "Ann", false, 0, nullptr, "Bob", 0, [&] { ok = registered.Count() == 1; }, {});
    rig.http.Respond(1, 200, "");
    EXPECT_TRUE(ok);
    EXPECT_TRUE(Korvane::Entity::GameFlags::Registered);
    EXPECT_EQ(friendUsed.Count(), 1u);
    // This is the full list of events from both attempts, so it also shows that the refused one
    // reported nothing.
    EXPECT_EQ(rig.events.Names(), (std::vector<std::string>{"SU-ReferralComplete", "CompleteGetGoldenLives"}));
    Korvane::Entity::GameFlags::Registered = false;
}

// Two loads must give two requests, with no reuse of the first answer.
TEST(LoadDashboardTest, EveryDashboardLoadReadsTheProfileAgain) {
    ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::UserServerGateway user;
    user.Setup(rig.api, rig.bus);
    Korvane::Interactor::LoadDashboard dashboard;
    Korvane::Interactor::RefreshAccountDataOnDashLoad refresh;
    refresh.Setup(dashboard, user);
    refresh.Initialize();
    TestSupport::StreamRecorder<uint32_t> loaded(dashboard.OnLoaded());
    TestSupport::StreamRecorder<Korvane::Entity::User> updates(user.OnUserDataUpdated());
    dashboard.EventLoaded();
    dashboard.EventLoaded();
    // The stream's value carries no information here; only the number of entries matters.
    EXPECT_EQ(loaded.values, (std::vector<uint32_t>{0, 0}));
    EXPECT_EQ(rig.http.Count(), 2u);
    rig.http.Respond(0, 200, ReadyClaims);
    rig.http.FailNoResponse(1);  // a failure is ignored
    // One update from the good answer; the failed request adds none and needs no handling by the
    // dashboard.
    EXPECT_EQ(updates.Count(), 1u);
    // After Dispose a dashboard load must no longer cause a request, so the count stays at 2.
    refresh.Dispose();
    dashboard.EventLoaded();
    EXPECT_EQ(rig.http.Count(), 2u);
}

}  // namespace
