/*
 * Drives sign-in over real HTTP against the local devserver, then checks what the server received,
 * what the client stored and what reached the log and telemetry. SplashSignIn tries the stored
 * session, then the device identifier, then registration with a second login. Tests steer it
 * beforehand by posting to /identity, scripting replies or editing preferences. Sign-in is
 * asynchronous, so a test pumps the loop until an outcome is done or the server has recorded a
 * request, and asserts after that. Recorded requests and notifications add up within a test, so
 * the expected counts include earlier sign-ins.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/OutcomeRecorder.h"
#include "tests/support/StreamRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;
using ServerTests::ServerDevServerTest;

// Adds a device identifier and a recorder of logged-in notifications to the server fixture, plus
// the helpers that run the whole road and wait for it.
class SignInRoad : public ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // The base returns early from its own SetUp when the test is skipped or has failed, but
        // that does not stop this one. Without the second check the code below would use a login
        // that was not set up.
        if (IsSkipped() || HasFatalFailure()) return;
        deviceId = Engine::DeviceIdentifier(folder.Path()).Value();
        // Subscribed before any sign-in starts, so the count includes the first one.
        loggedIn = std::make_unique<TestSupport::StreamRecorder<uint32_t>>(login.OnLoggedIn());
    }
    // The recorder is built on login's stream, so it goes before the base disposes login. After a
    // skipped SetUp the pointer is still null and the reset does nothing.
    void TearDown() override {
        loggedIn.reset();
        ServerDevServerTest::TearDown();
    }

    using Outcome = TestSupport::OutcomeRecorder<>;
    // True means that one of the two callbacks arrived, not that the sign-in worked, so callers
    // check Succeeded() as well.
    bool Wait(const Outcome& o) { return PumpUntil([&] { return o.Done(); }); }

    // The splash's road: stored refresh token first, then the device identifier, then registration.
    Outcome SplashSignIn() {
        Outcome automatic, byDevice;
        // With nothing stored to log in with, the road starts at the device identifier.
        if (account.CanAutoLogin()) {
            login.AutomaticLogin(automatic.Success(), automatic.Failure());
            EXPECT_TRUE(Wait(automatic));
            if (automatic.Succeeded()) return automatic;
            // A refusal may fall through to the next step, a network error may not: it says
            // nothing about the stored token, and going on would hide a broken connection behind a
            // fresh login.
            EXPECT_FALSE(Korvane::Gateway::ApiCaller::IsNetworkError(automatic.error));
        }
        // For an unknown device with autoRegister off the server refuses this login, and that
        // refusal is what leads to registration.
        login.Login(deviceId, "", byDevice.Success(), byDevice.Failure(), false);
        EXPECT_TRUE(Wait(byDevice));
        if (byDevice.Succeeded()) return byDevice;
        Outcome registered, afterRegistration;
        // The name, the marketing flag and hand type 3 come back in the user profile, where the
        // first test checks them.
        registration.Register(deviceId, "", "Road Runner", true, 0, nullptr, "", 3, registered.Success(), registered.Failure());
        EXPECT_TRUE(Wait(registered));
        EXPECT_TRUE(registered.Succeeded()) << registered.error.value_or("<none>");
        login.Login(deviceId, "", afterRegistration.Success(), afterRegistration.Failure(), true);
        EXPECT_TRUE(Wait(afterRegistration));
        // Returned whether or not it succeeded; the calling test has to assert on it.
        return afterRegistration;
    }

    // Counts password and refresh grants alike, refused ones included, since the start of the
    // test.
    size_t TokenRequests() { return server().Requests("/connect/token").size(); }

    TestSupport::TempFolder folder;
    std::string deviceId;
    std::unique_ptr<TestSupport::StreamRecorder<uint32_t>> loggedIn;
};

// Three starts in a row on one device. The first makes two token requests, one refused and one
// after registration; the second makes none and the third makes one, so the running total goes 2,
// 2, 3.
TEST_F(SignInRoad, UnknownDeviceRegistersThenSignsInAndTheStoredTokenIsUsedNextTime) {
    server().Post("/identity", {{"autoRegister", false}});
    auto first = SplashSignIn();
    ASSERT_TRUE(first.Succeeded()) << first.error.value_or("<none>");
    // Two logins ran but one notification came: the refused login does not notify.
    EXPECT_EQ(loggedIn->Count(), 1u);
    ASSERT_TRUE(user.User().has_value());
    EXPECT_EQ(user.User()->DisplayName, "Road Runner");
    EXPECT_EQ(user.User()->HandType, 3);
    EXPECT_TRUE(user.User()->MarketingMessages);
    EXPECT_TRUE(account.IsSignedIn());
    EXPECT_TRUE(account.CanAutoLogin());

    // Both password grants carried the device identifier alone.
    auto grants = server().Requests("/connect/token");
    ASSERT_EQ(grants.size(), 2u);
    for (const auto& grant : grants) {
        EXPECT_EQ(grant["form"]["Username"], deviceId);
        EXPECT_EQ(grant["form"]["grant_type"], "password");
        EXPECT_FALSE(grant["form"].contains("password"));
        // JSON keys are case sensitive, so one spelling being absent would not rule out the other.
        EXPECT_FALSE(grant["form"].contains("Password"));
        EXPECT_EQ(Header(grant, "x-tenant-id"), "korvane-public");
    }
    auto registrations = server().Requests("/identity-service/api/User/register");
    ASSERT_EQ(registrations.size(), 1u);
    // The recorded body is JSON held as text inside the JSON record, hence the second parse.
    EXPECT_EQ(json::parse(registrations[0]["body"].get<std::string>())["deviceId"], deviceId);

    // The next start: the access token is still valid, so no token request at all.
    auto before = TokenRequests();
    auto second = SplashSignIn();
    EXPECT_TRUE(second.Succeeded());
    EXPECT_EQ(TokenRequests(), before);
    EXPECT_EQ(loggedIn->Count(), 2u);
    EXPECT_TRUE(events.Has("onLoggedInByAccessToken"));

    // Later the access token has run out: the refresh grant renews it.
    prefs.SetInt(Korvane::Gateway::ApiCaller::AccessTokenExpireTimeKey, 0);
    // Read before the sign-in because the renewal replaces the stored token. The request must
    // carry the old value, and the store must hold a different one afterwards.
    auto oldRefresh = api.RefreshToken();
    auto third = SplashSignIn();
    EXPECT_TRUE(third.Succeeded());
    EXPECT_EQ(TokenRequests(), before + 1);
    auto refresh = server().Requests("/connect/token").back();
    EXPECT_EQ(refresh["form"]["grant_type"], "refresh_token");
    EXPECT_EQ(refresh["form"]["refresh_token"], oldRefresh);
    EXPECT_NE(api.RefreshToken(), oldRefresh);
    EXPECT_TRUE(events.Has("onLoggedInByRefreshToken"));
}

// Calls AutomaticLogin directly first, to see the refusal that SplashSignIn would pass over, and
// then runs the road to show that it still ends signed in.
TEST_F(SignInRoad, RefusedRefreshFallsBackToTheDeviceIdentifier) {
    // No sign-in has stored an access token in this test, so the automatic login has to present
    // this refresh token to the server.
    prefs.SetString(Korvane::Gateway::ApiCaller::RefreshTokenKey, "not-a-token-the-server-knows");
    Outcome automatic;
    login.AutomaticLogin(automatic.Success(), automatic.Failure());
    ASSERT_TRUE(Wait(automatic));
    EXPECT_FALSE(automatic.Succeeded());
    // A refusal carries text, here the reason phrase of status 400. That is what separates it from
    // a lost connection, which carries none.
    EXPECT_EQ(automatic.error, "Bad Request");
    EXPECT_EQ(api.RefreshToken(), "");  // refused as invalid and deleted
    EXPECT_TRUE(events.Has("E297"));
    auto road = SplashSignIn();
    EXPECT_TRUE(road.Succeeded()) << road.error.value_or("<none>");
    // The refused automatic login added nothing to the count.
    EXPECT_EQ(loggedIn->Count(), 1u);
}

// Two scripted replies give an incomplete profile and the third request gets the real one. A retry
// repeats the whole sign-in, token request included, so both endpoints end at three requests while
// the caller sees a single success.
TEST_F(SignInRoad, ProfileNotReadyRepeatsTheSignInEveryHalfSecondOfGameTime) {
    server().Post("/identity/users", {{"deviceId", deviceId}, {"claims", {{"zelk.claim.profile.user.displayName", "Patient"}}}});
    // Status 200 with an id and a photo but no display name: the request itself succeeds, and the
    // content is what makes the client try again.
    json notReady = {{"zelk.claim.profile.user.id", "u"}, {"zelk.claim.profile.photo", "avatar1"}};
    server().Script({{"path", "/connect/userinfo"}, {"times", 2}, {"action", "reply"}, {"status", 200}, {"body", notReady}});
    Outcome o;
    login.Login(deviceId, "", o.Success(), o.Failure(), false);
    ASSERT_TRUE(PumpUntil([&] { return server().Requests("/connect/userinfo").size() == 1 && !user.User().has_value(); }));
    EXPECT_EQ(TokenRequests(), 1u);
    // The retry waits for game time: with the game clock stopped nothing is sent again.
    loop.Time().SetTimeScale(0);
    // Two seconds would have room for four half-second retries if the game clock were running.
    loop.Step(2);
    EXPECT_EQ(TokenRequests(), 1u);
    loop.Time().SetTimeScale(1);
    ASSERT_TRUE(Wait(o));
    EXPECT_TRUE(o.Succeeded());
    // Two rounds with the incomplete profile and one with the full one; a retry of the profile
    // request alone would have left this at 1.
    EXPECT_EQ(TokenRequests(), 3u);
    EXPECT_EQ(server().Requests("/connect/userinfo").size(), 3u);
    EXPECT_EQ(loggedIn->Count(), 1u);
    EXPECT_EQ(user.User()->DisplayName, "Patient");
}

// Covers the two ways of getting no response, a closed connection and a timeout. Both must reach
// the failure callback as nullopt, because IsNetworkError tells them from a refusal by the missing
// text.
TEST_F(SignInRoad, NoAnswerAndTimeoutReachTheCallerWithoutText) {
    server().Script({{"path", "/connect/token"}, {"action", "close"}});
    Outcome dropped;
    login.Login(deviceId, "", dropped.Success(), dropped.Failure(), false);
    ASSERT_TRUE(Wait(dropped));
    EXPECT_FALSE(dropped.Succeeded());
    EXPECT_EQ(dropped.error, std::nullopt);

    // A server that never answers: the 7 s request timeout ends it (virtual time stepped on purpose).
    server().Script({{"path", "/connect/token"}, {"action", "hang"}});
    Outcome hung;
    login.Login(deviceId, "", hung.Success(), hung.Failure(), false);
    // The dropped request was the first, so a count of 2 means the hanging one has arrived.
    // Stepping the clock earlier could use up the time before the request is under way.
    ASSERT_TRUE(PumpUntil([&] { return server().Requests("/connect/token").size() == 2; }));
    // 6.5 s is still inside the 7 s limit and the further 1 s makes 7.5 s, so the two steps
    // bracket the timeout.
    loop.Step(6.5);
    EXPECT_FALSE(hung.Done());
    loop.Step(1);
    ASSERT_TRUE(Wait(hung));
    EXPECT_EQ(hung.error, std::nullopt);
    EXPECT_TRUE(Korvane::Gateway::ApiCaller::IsNetworkError(hung.error));
}

// A new device's first sign-in is refused on the way to registration: expected, so nothing on that road is
// logged as an error, though the refusal itself is in the log.
TEST_F(SignInRoad, ANewDevicesRoadToRegistrationLogsNoError) {
    server().Post("/identity", {{"autoRegister", false}});
    ASSERT_TRUE(SplashSignIn().Succeeded());
    // Proves that the road went through registration; a device accepted at once would log no error
    // either.
    EXPECT_EQ(server().Requests("/identity-service/api/User/register").size(), 1u);
    EXPECT_TRUE(log.Contains("400 Bad Request"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 0u) << log.AllText();
}

// Takes the client through a refused login, registration, a refresh and an expired session so that
// each has the chance to log and report, then searches the collected text for the credentials in
// use.
TEST_F(SignInRoad, NoCredentialReachesTheLogOrTelemetry) {
    server().Post("/identity", {{"autoRegister", false}});
    ASSERT_TRUE(SplashSignIn().Succeeded());
    prefs.SetInt(Korvane::Gateway::ApiCaller::AccessTokenExpireTimeKey, 0);
    ASSERT_TRUE(SplashSignIn().Succeeded());
    // A signed-in call whose token the server no longer accepts: "Session expired" and the reboot.
    server().Post("/identity", {{"expireAccessTokens", true}});
    Outcome expired;
    // A second gateway on the same api, so its call goes out with the token that the road stored.
    Korvane::Gateway::AccountServerGateway other;
    other.Setup(api, settings);
    other.DeleteUser(expired.Success(), expired.Failure());
    ASSERT_TRUE(Wait(expired));
    EXPECT_EQ(expired.error, "Session expired");
    EXPECT_TRUE(reboot.IsRebooting());

    std::vector<std::string> secrets = {deviceId, settings.identityServerIds.client_secret};
    auto issued = server().Get("/identity/tokens");
    for (const auto& t : issued["tokens"]) {
        secrets.push_back(t["accessToken"].get<std::string>());
        // An entry may have no refresh token, and reading a non-string value as a string would
        // throw.
        if (t["refreshToken"].is_string()) secrets.push_back(t["refreshToken"].get<std::string>());
    }
    // The device identifier, the client secret and at least two issued tokens. Without this floor
    // an empty token list would let the search pass with little to look for.
    ASSERT_GE(secrets.size(), 4u);
    std::string logged = log.AllText();
    EXPECT_NE(logged.find("Req POST"), std::string::npos);  // the hook did log the requests
    std::string reported;
    for (const auto& e : events.events) {
        for (const auto& [name, value] : e.Parameters()) {
            // Parameters of other types give a null pointer here and are left out.
            if (auto* text = std::get_if<std::string>(&value)) reported += name + "=" + *text + "\n";
        }
    }
    // Shows that telemetry text was really gathered, since a search through an empty string would
    // find no secret either.
    EXPECT_NE(reported.find("HttpResponse - "), std::string::npos);
    for (const auto& secret : secrets) {
        // An empty string is found at position 0 of any text, so it would be reported below as a
        // leak.
        ASSERT_FALSE(secret.empty());
        EXPECT_EQ(logged.find(secret), std::string::npos) << "a credential reached the log";
        EXPECT_EQ(reported.find(secret), std::string::npos) << "a credential reached telemetry";
    }
}

// Checks first that the client's own grants satisfy the header check, then sends hand-built grants
// with one header missing or blank and expects a 400 that names the cause.
TEST_F(SignInRoad, TokenRequestsWithoutTheirHeadersAreRefused) {
    // The road's grants pass the server's header check (this fixture turns it on).
    auto first = SplashSignIn();
    ASSERT_TRUE(first.Succeeded()) << first.error.value_or("<none>");
    // A refresh before any tenant is chosen sends the tenant header empty, and that is accepted too.
    api.SetCurrentTenantId("");
    // Marks the access token as run out, so the automatic login must send a refresh grant.
    prefs.SetInt(Korvane::Gateway::ApiCaller::AccessTokenExpireTimeKey, 0);
    Outcome renewed;
    login.AutomaticLogin(renewed.Success(), renewed.Failure());
    ASSERT_TRUE(Wait(renewed));
    EXPECT_TRUE(renewed.Succeeded()) << renewed.error.value_or("<none>");
    auto refresh = server().Requests("/connect/token").back();
    EXPECT_EQ(refresh["form"]["grant_type"], "refresh_token");
    // Header gives nullopt for an absent header, so equality with "" shows that it was sent and
    // was empty.
    EXPECT_EQ(Header(refresh, "x-tenant-id"), "");
    for (const auto& grant : server().Requests("/connect/token")) {
        // A missing header becomes "" and fails on size 0 against 32.
        EXPECT_EQ(Header(grant, "x-correlation-id").value_or("").size(), 32u);
        EXPECT_EQ(Header(grant, "x-parent-id").value_or("").size(), 32u);
    }

    // The same grants with one of their headers taken away, or the password grant's tenant left empty.
    api.SetCurrentTenantId(settings.publicTenantId);
    // The field without names a header to remove and emptied one to blank; an empty string means
    // that change is not made.
    struct Case {
        const char* grant;
        const char* without;
        const char* emptied;
        const char* description;
    } cases[] = {
        {"password", "x-correlation-id", "", "Missing or malformed x-correlation-id / x-parent-id"},
        {"password", "x-parent-id", "", "Missing or malformed x-correlation-id / x-parent-id"},
        {"password", "x-tenant-id", "", "Missing x-tenant-id"},
        {"password", "", "x-tenant-id", "Missing x-tenant-id"},
        {"refresh_token", "x-correlation-id", "", "Missing or malformed x-correlation-id / x-parent-id"},
        {"refresh_token", "x-tenant-id", "", "Missing x-tenant-id"},
    };
    for (const auto& c : cases) {
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Post;
        request.url = api.GetTokenUrl();
        // The full set of headers goes on first, so that the case can then spoil exactly one.
        api.AddDefaultHeadersToRequestUnauthorized(request);
        request.AddField("client_id", settings.identityServerIds.client_id);
        request.AddField("client_secret", settings.identityServerIds.client_secret);
        request.AddField("scope", settings.identityServerIds.scope);
        request.AddField("response_type", "code id_token");
        request.AddField("grant_type", c.grant);
        // Converted to a string to compare the text; comparing the char pointer with a literal
        // would compare addresses.
        if (std::string(c.grant) == "password") {
            request.AddField("Username", deviceId);
        } else {
            request.AddField("refresh_token", api.RefreshToken());
        }
        if (*c.without) request.headers.Remove(c.without);
        if (*c.emptied) request.headers.Set(c.emptied, "");
        std::optional<int> status;
        std::string body;
        client->Send(request, [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
            // The optional tells "no answer yet" from "ended without a response", which is stored
            // as -1 so that the wait below still finishes.
            status = r ? r->statusCode : -1;
            body = r ? r->body : "";
        });
        ASSERT_TRUE(PumpUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, 400) << c.grant << " " << c.without << c.emptied;
        EXPECT_EQ(json::parse(body)["error_description"], c.description) << c.grant << " " << c.without << c.emptied;
    }
    // None of the refused refresh grants spent the stored refresh token.
    Outcome again;
    // The earlier renewal left a valid access token. Unless it is expired again, the login would
    // succeed without presenting the refresh token and prove nothing about it.
    prefs.SetInt(Korvane::Gateway::ApiCaller::AccessTokenExpireTimeKey, 0);
    login.AutomaticLogin(again.Success(), again.Failure());
    ASSERT_TRUE(Wait(again));
    EXPECT_TRUE(again.Succeeded()) << again.error.value_or("<none>");
}

// Matches the ids in the correlation events with the headers the server recorded, and checks that
// the token and userinfo bodies are left out of the event data.
TEST_F(SignInRoad, CorrelationEventsCarryTheIdsAndOnlyTokenFreeBodies) {
    ASSERT_TRUE(SplashSignIn().Succeeded());
    const Korvane::Interactor::Tracking::TelemetricData* token = nullptr;
    const Korvane::Interactor::Tracking::TelemetricData* userInfo = nullptr;
    for (const auto& e : events.events) {
        if (e.Type != Korvane::Entity::Telemetry::TelemetryEventType::Correlation) continue;
        auto name = TestSupport::EventRecorder::TextOf(e, "eventName").value_or("");
        // A later match replaces an earlier one, so both pointers end at the newest event of their
        // kind. That fits the back() below, which takes the newest userinfo request.
        if (name.ends_with("/connect/token")) token = &e;
        if (name.ends_with("/connect/userinfo")) userInfo = &e;
    }
    // Both are dereferenced below, so a missing event has to end the test here.
    ASSERT_TRUE(token && userInfo);
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*token, "data"), "");
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*userInfo, "data"), "");
    auto sent = server().Requests("/connect/userinfo").back();
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*userInfo, "correlationId"), Header(sent, "x-correlation-id"));
    EXPECT_EQ(TestSupport::EventRecorder::TextOf(*userInfo, "parentId"), Header(sent, "x-parent-id"));
    EXPECT_GT(TestSupport::EventRecorder::TextOf(*userInfo, "timing").value_or("").size(), 0u);
    // The Z suffix marks a UTC time in ISO 8601.
    EXPECT_TRUE(TestSupport::EventRecorder::TextOf(*userInfo, "deviceTime").value_or("").ends_with("Z"));
}

}  // namespace
