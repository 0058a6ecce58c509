/*
 * Drives the account gateway against a fake HTTP client and checks sign-in, registration, name and
 * email checks, password reset, sign-out and account deletion. A typical test makes a call,
 * inspects the request it left pending, answers it with a chosen status and body, and then reads
 * what the callbacks received. The rig holds the state that the gateway shares with the rest: the
 * api object, its stored tokens and tenant, and the reboot flag. Failures carry an optional text,
 * which is empty when no answer came.
 */
#include <gtest/gtest.h>

#include "server/gateway/AccountServerGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OutcomeRecorder.h"
#include "tests/support/RestRig.h"

namespace {

using Korvane::Gateway::AccountServerGateway;
using TestSupport::RestRig;

using Outcome = TestSupport::OutcomeRecorder<>;

class AccountGatewayTest : public ::testing::Test {
protected:
    AccountGatewayTest() { gateway.Setup(rig.api, rig.settings); }

    // Completes the one request still waiting, which lets a test send several in turn without
    // tracking indexes. An empty status plays a request that got no response at all, as opposed to
    // an error status.
    void Answer(std::optional<int> status, const std::string& body = {}) {
        size_t i = rig.http.OnlyPending();
        if (status) {
            rig.http.Respond(i, *status, body);
        } else {
            rig.http.FailNoResponse(i);
        }
    }

    RestRig rig;
    TestSupport::LogCapture log;
    AccountServerGateway gateway;
};

TEST_F(AccountGatewayTest, PasswordGrantCarriesTheDeviceIdentifierAndNoPassword) {
    gateway.Login("device-0123", "typed-password", {}, {});
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://api.korvane.test/connect/token");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "korvane-public");
    EXPECT_FALSE(request.headers.Has("Authorization"));
    EXPECT_TRUE(request.headers.Has("x-correlation-id"));
    EXPECT_EQ(TestSupport::FakeHttpClient::FormOf(request),
              (std::vector<std::string>{"client_id=test-client", "client_secret=test-secret-value",
                                        "scope=openid korvane-api", "response_type=code id_token",
                                        "grant_type=password", "Username=device-0123"}));
    EXPECT_EQ(request.body.find("typed-password"), std::string::npos);
}

TEST_F(AccountGatewayTest, PasswordGrantAnswers) {
    struct Case {
        // An empty status means no response. An empty error means the failure callback got no
        // text, which is how a missing answer is told from a refusal.
        std::optional<int> status;
        std::string body;
        std::optional<std::string> error;  // "-": success
    } cases[] = {
        {std::nullopt, "", std::nullopt},
        {400, R"({"error":"invalid_grant","error_description":"invalid_username_or_password"})",
         "Your password was incorrect. Please try again."},
        {400, R"({"error":"invalid_grant","error_description":"account locked"})", "account locked"},
        {400, R"({"error":"invalid_request"})", "400 Bad Request"},
        {500, "<html>oops</html>", "500 Internal Server Error"},
        {200, R"({"access_token":"acc","expires_in":"x"})", "The sign-in reply's expires_in is not an integer"},
        {200, R"({"access_token":"acc","expires_in":3600,"token_type":"Bearer","refresh_token":"ref","scope":"s"})", "-"},
    };
    // For a 400 the description decides the text: the wrong-credentials one becomes a sentence for
    // the player, another one passes through unchanged, and without one the text is code and
    // reason, as in 400 Bad Request. Each case gets a new rig, so tokens from a successful sign-in
    // cannot reach the next one.
    for (const auto& c : cases) {
        RestRig fresh;
        AccountServerGateway g;
        g.Setup(fresh.api, fresh.settings);
        Outcome o;
        g.Login("device-1", "", o.Success(), o.Failure());
        if (c.status) {
            fresh.http.Respond(0, *c.status, c.body);
        } else {
            fresh.http.FailNoResponse(0);
        }
        if (c.error == "-") {
            EXPECT_TRUE(o.Succeeded());
            EXPECT_TRUE(g.IsSignedIn());
            EXPECT_EQ(fresh.api.AccessToken(), "acc");
            EXPECT_EQ(fresh.api.RefreshToken(), "ref");
            EXPECT_EQ(fresh.api.AccessTokenExpireEpoch(), fresh.NowEpoch() + 3600);
            EXPECT_TRUE(g.CanAutoLogin());
        } else {
            EXPECT_EQ(o.failures, 1) << c.body;
            EXPECT_EQ(o.error, c.error) << c.body;
            EXPECT_FALSE(g.IsSignedIn());
            // The reply whose expires_in is "x" does carry the access token acc, so this holds
            // only if a bad expiry keeps the token from being stored.
            EXPECT_EQ(fresh.api.AccessToken(), "");
        }
        EXPECT_EQ(fresh.events.Count(), 0u);  // the grant reports nothing
    }
}

// A new device's refusal is the ordinary way to registration and stays below error level; every other refusal
// of the grant is logged as an error with its code and reason.
TEST_F(AccountGatewayTest, OnlyTheUnknownDeviceRefusalIsLoggedBelowErrorLevel) {
    struct Case {
        int status;
        std::string body;
        // Expected number of error-level lines. The 500 row holds the refusal's phrase inside HTML
        // and still expects one, so finding that phrase somewhere in the body is not enough to
        // lower the level.
        size_t errors;
    } cases[] = {
        {400, R"({"error":"invalid_grant","error_description":"invalid_username_or_password"})", 0},
        {400, R"({"error":"invalid_grant","error_description":"account locked"})", 1},
        {400, R"({"error":"invalid_request"})", 1},
        {500, "<html>invalid_username_or_password</html>", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        RestRig fresh;
        TestSupport::LogCapture captured;
        AccountServerGateway g;
        g.Setup(fresh.api, fresh.settings);
        Outcome o;
        g.Login("device-1", "", o.Success(), o.Failure());
        fresh.http.Respond(0, c.status, c.body);
        EXPECT_EQ(o.failures, 1);
        EXPECT_EQ(captured.Count(Engine::LogType::Error), c.errors);
        // Code and reason must be logged in every row, including the one that expects no error
        // line: the known refusal is quieter but not silent.
        EXPECT_TRUE(captured.Contains(std::to_string(c.status) + (c.status == 400 ? " Bad Request" : " Internal Server Error")));
    }
}

TEST_F(AccountGatewayTest, RegistrationSendsTheDeviceAccountBody) {
    // The password and the friend name are passed in, yet the exact body below has neither. Both
    // flags go out as texts rather than JSON booleans, one as true and the other as True, so the
    // capitals are part of what is checked.
    gateway.Register("device-9", "pw", "Ann", true, 4, nullptr, "friend", 9, {}, {});
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://api.korvane.test/identity-service/api/User/register");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "korvane-public");
    EXPECT_FALSE(request.headers.Has("Authorization"));
    EXPECT_EQ(request.body,
              R"({"deviceId":"device-9","displayName":"Ann","isPushNotificationAllowed":"true",)"
              R"("areMarketingMessagesAllowed":"True","handColor":"Yellow","defaultImage":"DefaultImage1"})");
    // With the same 4 but another name and a false flag, the colour becomes Brown60Percent instead
    // of Yellow, and the false flag is written as False.
    EXPECT_NE(AccountServerGateway::RegistrationBody("d", "B", false, 4)
                  .find(R"("areMarketingMessagesAllowed":"False","handColor":"Brown60Percent")"),
              std::string::npos);
}

TEST_F(AccountGatewayTest, RegistrationRefusalsBecomePlayerTexts) {
    struct Case {
        std::optional<int> status;
        std::string body;
        std::optional<std::string> error;  // "-": success
    } cases[] = {
        {std::nullopt, "", std::nullopt},
        {201, "", "-"},
        {400, R"({"Records":null,"Errors":["PasswordRequiresDigit"]})", "Your password was invalid. Please try again."},
        {400, R"({"Errors":["PasswordRequiresUpper"]})", "Your password was invalid. Please try again."},
        {400, R"({"Errors":["Name contains profanity; Error adding friend code"]})", "Referral username is not valid"},
        {400, R"({"Errors":["Display name contains profanity"]})", "Please choose different username"},
        {400, R"({"Errors":["'Display Name' must not be empty."]})", "Display Name must not be empty"},
        {409, R"({"Errors":["Device already registered","second"]})", "Device already registered"},
        {500, "", "500 Internal Server Error"},
        {401, R"({"Errors":[]})", "401 Unauthorized"},
    };
    // The texts come from the Errors list. Both PasswordRequires codes share one sentence, the
    // friend-code message wins when profanity is named beside it, a list of two yields its first
    // entry, and an empty list or body falls back to code and reason, such as 401 Unauthorized.
    for (const auto& c : cases) {
        Outcome o;
        gateway.Register("device-9", "", "Ann", false, 0, nullptr, "", 0, o.Success(), o.Failure());
        Answer(c.status, c.body);
        if (c.error == "-") {
            EXPECT_TRUE(o.Succeeded());
        } else {
            EXPECT_EQ(o.error, c.error) << c.body;
        }
    }
    EXPECT_FALSE(rig.reboot.IsRebooting());  // a 401 here is an ordinary refusal
}

TEST_F(AccountGatewayTest, AccountChecks) {
    Outcome empty;
    // An empty name is refused on the spot: the failure arrives though no request was sent.
    gateway.CheckIfUniqueUsername("", {}, empty.Failure());
    EXPECT_EQ(empty.error, "Username empty.");
    EXPECT_EQ(rig.http.Count(), 0u);

    std::optional<bool> valid;
    // Valid is the opposite of isAlreadyExisting: a name already in use, true in the reply, must
    // give false. The optional starts empty, so a callback that never runs fails the comparison
    // instead of passing as false.
    gateway.CheckIfUniqueUsername("Ann Lee", [&](const auto& r) { valid = r.Valid; }, {});
    EXPECT_EQ(rig.http.Last().url, "https://api.korvane.test/identity-service/api/User/register/search?deviceId=Ann+Lee");
    EXPECT_EQ(rig.http.Last().headers.Get("x-tenant-id"), "korvane-public");
    Answer(200, R"({"records":{"isAlreadyExisting":true}})");
    EXPECT_EQ(valid, false);

    Outcome refused;
    gateway.CheckIfUniqueUsername("Ann", {}, refused.Failure());
    Answer(400, R"({"title":"Bad name"})");
    EXPECT_EQ(refused.error, "Bad name");

    std::optional<bool> exists;
    // Here the flag is handed over as it stands, false in the reply giving false, the reverse of
    // the name check.
    gateway.CheckIfAccountExists("a@b.test", [&](bool e) { exists = e; }, {});
    EXPECT_EQ(rig.http.Last().url, "https://api.korvane.test/identity-service/api/User/register/search?email=a%40b.test");
    Answer(200, R"({"records":{"isAlreadyExisting":false}})");
    EXPECT_EQ(exists, false);
    Outcome existsFailed;
    gateway.CheckIfAccountExists("a@b.test", {}, existsFailed.Failure());
    Answer(503);
    EXPECT_EQ(existsFailed.error, "An error occurred. Please try again.");
    EXPECT_TRUE(log.Contains("[AccountServerGateway] HTTP Error: 503 Service Unavailable"));

    rig.api.SetCurrentTenantId("tenant-r");
    Outcome reset;
    gateway.SendForgotPasswordLink("a@b.test", reset.Success(), reset.Failure());
    const auto& put = rig.http.Last();
    EXPECT_EQ(put.method, Engine::HttpMethod::Put);
    EXPECT_EQ(put.url, "https://api.korvane.test/identity-service/api/User/reset-password");
    EXPECT_EQ(put.body, R"({"bypassEmailConfirmation":"false","email":"a@b.test"})");
    EXPECT_EQ(put.headers.Size(), 2u);
    EXPECT_EQ(put.headers.Get("x-tenant-id"), "tenant-r");
    Answer(404);
    EXPECT_EQ(reset.error, "That email is not registered");
    Outcome resetNoAnswer;
    gateway.SendForgotPasswordLink("a@b.test", {}, resetNoAnswer.Failure());
    Answer(std::nullopt);
    EXPECT_EQ(resetNoAnswer.failures, 1);
    EXPECT_EQ(resetNoAnswer.error, std::nullopt);
}

TEST_F(AccountGatewayTest, SignOutLeavesNoStoredPreference) {
    rig.prefs.SetString("RefreshToken", "r");
    rig.prefs.SetString("IsSoundFxActive", "0");
    rig.prefs.SetInt("loginCount", 3);
    gateway.AutoLoginSucceeded();
    bool done = false;
    gateway.Logout([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_FALSE(gateway.IsSignedIn());
    EXPECT_FALSE(gateway.CanAutoLogin());
    // Sign-out empties the whole preference store, sound setting and login count included, not
    // just the tokens, and does it without asking the server.
    EXPECT_EQ(rig.prefs.Count(), 0u);
    EXPECT_EQ(rig.http.Count(), 0u);
    EXPECT_TRUE(log.Contains("[AccountServerGateway] Will logout"));
}

TEST_F(AccountGatewayTest, AccountDeletionSendsOnlyBearerAndTenantAndReboots401) {
    rig.prefs.SetString("AccessToken", "acc");
    rig.prefs.SetString("RefreshToken", "ref");
    rig.api.SetCurrentTenantId("tenant-d");
    gateway.AutoLoginSucceeded();

    Outcome expired;
    gateway.DeleteUser(expired.Success(), expired.Failure());
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Delete);
    EXPECT_EQ(request.url, "https://api.korvane.test/identity-service/api/User");
    EXPECT_EQ(request.headers.Size(), 2u);
    EXPECT_EQ(request.headers.Get("Authorization"), "Bearer acc");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "tenant-d");
    Answer(401);
    EXPECT_EQ(expired.error, "Session expired");
    EXPECT_TRUE(rig.reboot.IsRebooting());
    EXPECT_TRUE(gateway.IsSignedIn());  // nothing cleared before the reboot
    EXPECT_EQ(rig.api.RefreshToken(), "ref");

    // The second attempt starts from the tokens and signed-in state that the 401 left in place;
    // the confirmed deletion, here 204, is what wipes them.
    Outcome deleted;
    gateway.DeleteUser(deleted.Success(), deleted.Failure());
    Answer(204);
    EXPECT_TRUE(deleted.Succeeded());
    EXPECT_FALSE(gateway.IsSignedIn());
    EXPECT_EQ(rig.prefs.Count(), 0u);
}

}  // namespace
