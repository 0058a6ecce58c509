/*
 * Checks how server addresses, headers and tokens are made, and how answers turn into results,
 * error texts and telemetry events. A new rig gives each test its own fake HTTP client,
 * preferences, clock, event recorder and reboot object. Requests stay pending until the test
 * answers them by index or runs frames with an automatic reply. CheckToken classifies ordinary
 * answers, while GetNewToken either reuses the stored access token or sends a refresh grant and
 * judges that answer with its own events. Tokens live in preferences, so tests seed them there and
 * read them back through the api.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "server/gateway/ErrorCodes.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"

namespace {

using Korvane::Entity::Telemetry::TelemetryEventType;
using Korvane::Gateway::ApiCaller;
using ServerTests::ServerRig;

// Accepts exactly 32 lower-case hex digits without dashes; a header that was not set fails on the
// first test, before the text is read.
bool IsCorrelationId(const std::optional<std::string>& id) {
    if (!id || id->size() != 32) return false;
    for (char c : *id) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

// Keeps the order in which the headers are iterated, so comparing the list checks order and number
// as well as presence.
std::vector<std::string> HeaderNames(const Engine::HttpRequest& request) {
    std::vector<std::string> names;
    for (const auto& [name, value] : request.headers) names.push_back(name);
    return names;
}

TEST(ApiCallerTest, BuildsServiceIdentityAndHubAddressesFromTheTemplates) {
    ServerRig rig;
    auto& api = rig.api;
    EXPECT_EQ(api.GetUriByMicroServiceAndPath("game-service", "game/next"),
              "https://api.korvane.test/game-service/api/game/next");
    EXPECT_EQ(api.GetUriByMicroServiceAndPath("game-service", "Prize?page=2"),
              "https://api.korvane.test/game-service/api/Prize?page=2");
    EXPECT_EQ(api.GetUriByMicroServiceAndPath("identity-service", "User/register/search", {{"deviceId", "Ann Lee"}}),
              "https://api.korvane.test/identity-service/api/User/register/search?deviceId=Ann+Lee");
    // Without a service name the {SERVICE-NAME} placeholder stays in the address and nothing is
    // raised, unlike an empty name in the next test.
    EXPECT_EQ(api.GetUriByMicroServiceAndPath("Leaderboard/x"), "https://api.korvane.test/{SERVICE-NAME}/api/Leaderboard/x");
    EXPECT_EQ(api.GetTokenUrl(), "https://api.korvane.test/connect/token");
    EXPECT_EQ(api.GetUserInfoUrl(), "https://api.korvane.test/connect/userinfo");
    EXPECT_EQ(api.GetUrlWithCurrentDomain("wss://{DOMAIN}/x"), "wss://api.korvane.test/x");

    // Before any tenant is set the tenant part is empty; a tenant from a server stays one part of the address.
    EXPECT_EQ(api.GetUriByMicroServiceHub("gameplay", "game", {{"gameId", "g1"}}),
              "https://api.korvane.test/gameplay/hubs/game/?gameId=g1");
    api.SetCurrentTenantId("acme/../x?y");
    // The slashes become %2F and the question mark %3F, so the tenant can neither add path
    // segments nor start a query.
    EXPECT_EQ(api.GetUriByMicroServiceHub("notification", "notification", {}),
              "https://api.korvane.test/notification/hubs/notification/acme%2F..%2Fx%3Fy");
}

TEST(ApiCallerTest, ConfigurationFaultsRaiseTheirTexts) {
    ServerRig rig;
    // Runs a call and returns its exception's text. The fallback text makes a call that raises
    // nothing fail the comparison with a readable message.
    auto message = [](auto&& fn) {
        try {
            fn();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { rig.api.GetUriByMicroServiceAndPath("", "x"); }), "MicroService is empty");
    EXPECT_EQ(message([&] { rig.api.GetUriByMicroServiceHub("", "game", {}); }), "MicroService is empty");
    // Leaves just a staging entry after the rig was built. The lookup happens when an address is
    // made, so the next call finds nothing for Production and raises its text.
    rig.settings.connectionSettings = {{Korvane::Entity::ServerConnectionType::Staging, "staging.test"}};
    EXPECT_EQ(message([&] { rig.api.GetUriByMicroServiceAndPath("game-service", "x"); }), "Production has no setup!");
}

TEST(ApiCallerTest, AddQueryReplacesEarlierValuesAndWritesFormStyle) {
    // Every old value of the name is removed and the new one goes to the end: a=1&b=2 with a set
    // to 3 gives b=2&a=3, and a=1&a=2&b=x loses both a's. A part without an equals sign is kept,
    // the fragment stays behind the query, and a value that was already escaped, %C3%A9, is not
    // escaped again.
    struct Case {
        const char* uri;
        const char* name;
        const char* value;
        const char* expected;
    } cases[] = {
        {"https://h/p?a=1&b=2", "a", "3", "https://h/p?b=2&a=3"},
        {"https://h/p", "q", "two words", "https://h/p?q=two+words"},
        {"https://h/p?a=1&a=2&b=x", "a", "9", "https://h/p?b=x&a=9"},
        {"https://h/p?lone&b=1", "c", "&=", "https://h/p?lone&b=1&c=%26%3D"},
        {"https://h/p?a=%C3%A9#frag", "b", "é", "https://h/p?a=%C3%A9&b=%C3%A9#frag"},
    };
    for (const auto& c : cases) EXPECT_EQ(ApiCaller::AddQuery(c.uri, c.name, c.value), c.expected) << c.uri;
    // Parameters are applied one after another, so the later x=3 replaces x=1 and lands after y.
    EXPECT_EQ(ApiCaller::AddParametersToQuery("https://h/p", {{"x", "1"}, {"y", "2"}, {"x", "3"}}),
              "https://h/p?y=2&x=3");
}

TEST(ApiCallerTest, HeaderSetsPerRequestKind) {
    ServerRig rig;
    rig.prefs.SetString(ApiCaller::AccessTokenKey, "access-1");
    rig.api.SetCurrentTenantId("tenant-7");

    Engine::HttpRequest current;
    current.headers.Set("x-tenant-id", "stale");
    // The flag picks the tenant: false sends the current one, tenant-7, and true the public one.
    rig.api.AddDefaultHeadersToRequest(current, false);
    Engine::HttpRequest pub;
    rig.api.AddDefaultHeadersToRequest(pub, true);
    Engine::HttpRequest anonymous;
    rig.api.AddDefaultHeadersToRequestUnauthorized(anonymous);
    Engine::HttpRequest correlationOnly;
    ApiCaller::AddDefaultCorrelationId(correlationOnly);

    std::vector<std::string> signedIn = {"x-tenant-id", "Content-Type", "Authorization", "x-correlation-id", "x-parent-id"};
    EXPECT_EQ(HeaderNames(current), signedIn);  // an earlier value keeps its place and is replaced
    EXPECT_EQ(current.headers.Get("x-tenant-id"), "tenant-7");
    EXPECT_EQ(current.headers.Get("Authorization"), "Bearer access-1");
    EXPECT_EQ(HeaderNames(pub),
              (std::vector<std::string>{"Content-Type", "x-tenant-id", "Authorization", "x-correlation-id", "x-parent-id"}));
    EXPECT_EQ(pub.headers.Get("x-tenant-id"), "korvane-public");
    EXPECT_EQ(pub.headers.Get("Content-Type"), "application/json");
    EXPECT_EQ(HeaderNames(anonymous), (std::vector<std::string>{"Content-Type", "x-tenant-id", "x-correlation-id", "x-parent-id"}));
    EXPECT_EQ(anonymous.headers.Get("x-tenant-id"), "korvane-public");
    EXPECT_EQ(HeaderNames(correlationOnly), (std::vector<std::string>{"x-correlation-id", "x-parent-id"}));

    for (const auto* r : {&current, &pub, &anonymous, &correlationOnly}) {
        EXPECT_TRUE(IsCorrelationId(r->headers.Get("x-correlation-id")));
        EXPECT_TRUE(IsCorrelationId(r->headers.Get("x-parent-id")));
        EXPECT_NE(r->headers.Get("x-correlation-id"), r->headers.Get("x-parent-id"));
    }
    EXPECT_NE(current.headers.Get("x-correlation-id"), pub.headers.Get("x-correlation-id"));

    // The signed-in sets add the bearer rather than replace one already there.
    Engine::HttpRequest twice;
    rig.api.AddDefaultHeadersToRequest(twice, true);
    rig.api.AddDefaultHeadersToRequest(twice, true);
    // A second pass doubles Authorization but leaves one tenant, so a request that should carry a
    // single bearer must go through this call once.
    EXPECT_EQ(twice.headers.GetAll("Authorization").size(), 2u);
    EXPECT_EQ(twice.headers.GetAll("x-tenant-id").size(), 1u);
}

TEST(ApiCallerTest, EmptyAccessTokenStillGivesABearerAndLogsTheFault) {
    ServerRig rig;
    TestSupport::LogCapture log;
    // With no token stored the result is the bare prefix with its trailing space. Nothing is
    // thrown, and the one error line in the log is the sign that something is missing.
    EXPECT_EQ(rig.api.BearerToken(), "Bearer ");
    // (The log's masking treats the word after "AccessToken" as a secret, so only the start is checked.)
    EXPECT_TRUE(log.Contains("[ApiCaller] Trying to use AccessToken"));
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
}

TEST(ApiCallerTest, TenantChangesAreAnnouncedEveryTime) {
    ServerRig rig;
    std::vector<std::string> seen;
    auto sub = rig.api.OnSetCurrentTenantId().Subscribe([&](const std::string& t) { seen.push_back(t); });
    TestSupport::LogCapture log;
    rig.api.SetCurrentTenantId("a");
    rig.api.SetCurrentTenantId("a");
    rig.api.SetCurrentTenantId("");
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "a", ""}));
    EXPECT_TRUE(log.Contains("[ApiCaller] Setting TenantId to a"));
    EXPECT_TRUE(log.Contains("[ApiCaller] Setting TenantId to empty"));
    EXPECT_EQ(rig.api.GetCurrentTenantId(), "");
    // The callback writes to seen, so the subscription is ended while that vector still exists.
    sub.Dispose();
}

TEST(ApiCallerTest, AccessTokenValidityAgainstTheUtcSecond) {
    struct Case {
        const char* token;
        int64_t expiryFromNow;  // added to the current epoch second; 0 means the stored expiry is 0
        bool storeZero;
        bool valid;
    } cases[] = {
        {"t", 0, false, false},   // expiry equal to now
        {"t", 1, false, true},    // one second later
        {"t", -5, false, false},  // passed
        {"t", 0, true, false},    // stored expiry 0
        {"", 100, false, false},  // no token
    };
    // Expiry is compared in UTC seconds. With a clock eight hours behind or thirteen ahead, a
    // comparison in local time would be off by 28800 or 46800 seconds and give wrong answers for
    // the rows close to now.
    for (auto offset : {std::chrono::seconds(0), std::chrono::seconds(-8 * 3600), std::chrono::seconds(13 * 3600)}) {
        for (const auto& c : cases) {
            ServerRig rig;
            rig.loop.Clock().SetOffset(offset);
            rig.prefs.SetString(ApiCaller::AccessTokenKey, c.token);
            // storeZero writes a plain 0; otherwise the number is added to the current second. The
            // token is valid only while the expiry lies strictly ahead: an expiry equal to now has
            // ended, one second later still holds.
            rig.prefs.SetInt(ApiCaller::AccessTokenExpireTimeKey, c.storeZero ? 0 : rig.NowEpoch() + c.expiryFromNow);
            EXPECT_EQ(rig.api.IsAccessTokenStillValid(), c.valid) << c.token << " " << c.expiryFromNow;
        }
    }
}

TEST(ApiCallerTest, TokenWritesAreStoredAtOnceAndNeverLogged) {
    ServerRig rig;
    TestSupport::LogCapture log;
    rig.api.SetAccessToken("secret-access-abc");
    rig.api.SaveRefreshToken("secret-refresh-xyz");
    rig.api.SetAccessTokenExpireTime(3600);
    EXPECT_EQ(rig.prefs.GetString("AccessToken"), "secret-access-abc");
    EXPECT_EQ(rig.prefs.GetString("RefreshToken"), "secret-refresh-xyz");
    EXPECT_EQ(rig.prefs.GetInt("AccessTokenExpireTime"), rig.NowEpoch() + 3600);
    EXPECT_GE(rig.prefs.SaveCount(), 3);
    EXPECT_TRUE(log.Contains("[TokenStore] AccessTokenExpireTime set to " + std::to_string(rig.NowEpoch() + 3600)));
    EXPECT_EQ(log.AllText().find("secret-"), std::string::npos);

    rig.api.ResetRefreshToken();
    EXPECT_EQ(rig.api.RefreshToken(), "");
    EXPECT_EQ(rig.api.AccessToken(), "secret-access-abc");

    // An expiry past 2038 stays in the future instead of wrapping to a negative number.
    rig.loop.Clock().Set(std::chrono::sys_days{std::chrono::year{2040} / 1 / 1});
    // The first second of 2040 is 2208988800, past the signed 32-bit limit of 2147483647, so a
    // wrapped value would make the token look expired here.
    rig.api.SetAccessTokenExpireTime(60);
    EXPECT_TRUE(rig.api.IsAccessTokenStillValid());
}

// A failure without text and no failure at all both leave error empty, so errors counts the calls
// and tells them apart.
struct Answer {
    std::optional<std::string> error;
    bool result = false;
    int errors = 0;
};

// Plays one exchange: sends a request whose callback passes whatever comes back to CheckToken,
// then completes it with a status or with no response. The callbacks write to the local answer, so
// the request has to be completed before the function returns.
Answer Classify(ServerRig& rig, std::optional<int> status, std::string body = {}, std::string reason = {}) {
    Answer answer;
    Engine::HttpRequest request;
    request.url = "https://api.korvane.test/game-service/api/x";
    rig.http.Send(request, [&](const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
        rig.api.CheckToken(
            sent, response, [&](const Engine::HttpResponse&) { answer.result = true; },
            [&](const std::optional<std::string>& e) {
                answer.error = e;
                ++answer.errors;
            });
    });
    size_t index = rig.http.Count() - 1;
    if (status) {
        rig.http.Respond(index, *status, body, {}, reason);
    } else {
        rig.http.FailNoResponse(index);
    }
    return answer;
}

TEST(ApiCallerTest, CheckTokenClassifiesEveryAnswer) {
    struct Case {
        std::optional<int> status;
        std::string body;
        std::optional<std::string> error;  // "-" marks a result
        std::vector<std::string> events;
    } cases[] = {
        {std::nullopt, "", std::nullopt, {"E281"}},
        {204, "", "-", {}},
        {200, "not even json", "-", {}},
        {299, "", "-", {}},
        {300, "", "300 Multiple Choices", {"E292", "E280"}},
        {400, R"({"title":"Already has subscribed","status":400})", "Already has subscribed", {"E292", "E280"}},
        {404, R"({"title":{"nested":1}})", "404 Not Found", {"E292", "E280"}},
        {409, R"({"detail":"no title here"})", "409 Conflict", {"E292", "E280"}},
        {500, "", "500 Internal Server Error", {"E292", "E280"}},
        {503, "<html>", "503 Service Unavailable", {"E292", "E280"}},
    };
    // Statuses 200 to 299 count as a result whatever the body holds, while 300 is already a
    // refusal. The error text is the title from the JSON reply when that is a string, as for the
    // 400 row; an object as title, a reply without one or a body that is not JSON gives code and
    // reason instead, as in 404 Not Found.
    for (const auto& c : cases) {
        ServerRig rig;
        TestSupport::LogCapture log;
        auto answer = Classify(rig, c.status, c.body);
        if (c.error == "-") {
            EXPECT_TRUE(answer.result) << c.body;
            EXPECT_EQ(answer.errors, 0);
        } else {
            EXPECT_FALSE(answer.result);
            EXPECT_EQ(answer.errors, 1);
            EXPECT_EQ(answer.error, c.error) << (c.status ? *c.status : 0);
        }
        EXPECT_EQ(rig.events.Names(), c.events) << (c.status ? *c.status : 0);
        for (const auto& e : rig.events.events) EXPECT_EQ(e.Type, TelemetryEventType::Network);
        EXPECT_EQ(rig.QueuedNames().size(), 0u);
        if (c.status && *c.status >= 300) {
            EXPECT_TRUE(rig.events.HasWith("E292", TelemetryEventType::Network, "statusCode", std::to_string(*c.status)));
            EXPECT_TRUE(rig.events.HasWith("E280", TelemetryEventType::Network, "error", *c.error));
        }
        // These two bodies fail while the title is being read, and the fault is logged although
        // the caller still gets code and reason.
        if (c.body.find("nested") != std::string::npos || c.body == "<html>") {
            EXPECT_TRUE(log.Contains("[AnswerClassifier] Error when trying to parse server error message: "));
        }
    }
    ServerRig rig;
    Classify(rig, std::nullopt);
    EXPECT_TRUE(rig.events.HasWith("E281", TelemetryEventType::Network, "statusCode", "null"));
}

TEST(ApiCallerTest, UnauthorizedIsSessionExpiredThenOneSoftReboot) {
    ServerRig rig;
    TestSupport::LogCapture log;
    std::vector<std::string> order;
    std::vector<std::optional<std::string>> errors;
    // Both requests are sent before either is answered, so the second 401 arrives after the first
    // has started the reboot.
    for (int i = 0; i < 2; ++i) {
        Engine::HttpRequest request;
        request.url = "https://api.korvane.test/game-service/api/x" + std::to_string(i);
        rig.http.Send(request, [&](const Engine::HttpRequest& sent, const Engine::HttpResponse* response) {
            rig.api.CheckToken(
                sent, response, [&](const Engine::HttpResponse&) { order.push_back("result"); },
                [&](const std::optional<std::string>& e) {
                    errors.push_back(e);
                    // The gateway hears of the failure before the reboot begins.
                    order.push_back(rig.reboot.IsRebooting() ? "error while rebooting" : "error before reboot");
                });
        });
    }
    // Both answers arrive in the same frame.
    TestSupport::FakeHttpClient::Reply unauthorized;
    unauthorized.status = 401;
    // One frame delivers both replies. The first failure is heard before the reboot starts and the
    // second during it, and each still gets Session expired.
    rig.http.AutoReply("game-service", unauthorized);
    rig.loop.Frames(1);

    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], "Session expired");
    EXPECT_EQ(errors[1], "Session expired");
    EXPECT_EQ(order, (std::vector<std::string>{"error before reboot", "error while rebooting"}));
    EXPECT_EQ(rig.events.Count("E291"), 2u);
    EXPECT_TRUE(rig.events.HasWith("E291", TelemetryEventType::Network, "statusCode", "401"));
    // Each 401 asks for a reboot; the second attempt is recorded as made while already rebooting,
    // and the scene list below still holds a single Boot.
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"Reboot", "RebootTriedButAlreadyRebooting"}));
    rig.loop.Frames(2);
    EXPECT_EQ(rig.platform.loadedScenes, (std::vector<std::string>{"Boot"}));
    EXPECT_TRUE(log.Contains("[AnswerClassifier] Session expired it will reboot"));
    EXPECT_TRUE(log.Contains("[AnswerClassifier] Action token expired"));
}

TEST(ApiCallerTest, IsNetworkErrorTellsAMissingAnswerFromAServerFailure) {
    struct Case {
        // An empty optional means no answer and counts as a network error, whereas empty text does
        // not. Request Timeout is recognised with more words after it, but the bare word timeout
        // is not.
        std::optional<std::string> error;
        bool network;
    } cases[] = {{std::nullopt, true},
                 {"", false},
                 {"HTTP Response is null", true},
                 {"Request Timeout after 7 s", true},
                 {"timeout", false},
                 {"500 Internal Server Error", false},
                 {"Session expired", false}};
    for (const auto& c : cases) EXPECT_EQ(ApiCaller::IsNetworkError(c.error), c.network) << c.error.value_or("<none>");
}

TEST(ApiCallerTest, ErrorCodesGiveThePlayersWords) {
    using Korvane::Gateway::ErrorCodes;
    EXPECT_EQ(ErrorCodes::GetErrorCopyForUser(std::string("Already has referral")), "You have already referred someone");
    EXPECT_EQ(ErrorCodes::GetErrorCopyForUser(std::string("Already has subscribed")), "You have already subscribed.");
    // The match is case-sensitive, and a text without an entry is returned unchanged.
    EXPECT_EQ(ErrorCodes::GetErrorCopyForUser(std::string("already has subscribed")), "already has subscribed");
    EXPECT_EQ(ErrorCodes::GetErrorCopyForUser(std::nullopt), std::nullopt);
}

}  // namespace

namespace {

struct TokenOutcome {
    bool success = false;
    std::optional<std::string> error;
    int errors = 0;
};

TEST(ApiCallerTest, StillValidAccessTokenIsReusedWithoutARequest) {
    // Having a refresh token makes no difference to the result: an access token with 60 seconds
    // left is enough. Its absence is just reported, as E214, ahead of the sign-in event.
    for (bool withRefresh : {true, false}) {
        ServerRig rig;
        rig.prefs.SetString(ApiCaller::AccessTokenKey, "a");
        rig.prefs.SetInt(ApiCaller::AccessTokenExpireTimeKey, rig.NowEpoch() + 60);
        if (withRefresh) rig.prefs.SetString(ApiCaller::RefreshTokenKey, "r");
        bool ok = false;
        rig.api.GetNewToken([&] { ok = true; }, [](const std::optional<std::string>&) {});
        // Checked straight after the call with no frame run, so reuse has to report success before
        // GetNewToken returns.
        EXPECT_TRUE(ok);
        EXPECT_EQ(rig.http.Count(), 0u);
        auto expected = withRefresh ? std::vector<std::string>{"onLoggedInByAccessToken"}
                                    : std::vector<std::string>{"E214", "onLoggedInByAccessToken"};
        EXPECT_EQ(rig.events.Names(), expected);
    }
}

TEST(ApiCallerTest, RefreshGrantRequestCarriesItsFormAndHeaders) {
    ServerRig rig;
    rig.api.SetCurrentTenantId("tenant-3");
    // No access token is stored, so the call cannot take the reuse path and has to send the
    // refresh grant.
    rig.api.GetNewToken([] {}, [](const std::optional<std::string>&) {});
    ASSERT_EQ(rig.http.Count(), 1u);
    const auto& request = rig.http.Last();
    EXPECT_EQ(request.method, Engine::HttpMethod::Post);
    EXPECT_EQ(request.url, "https://api.korvane.test/connect/token");
    EXPECT_EQ(HeaderNames(request), (std::vector<std::string>{"Content-Type", "x-tenant-id", "x-correlation-id", "x-parent-id"}));
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "tenant-3");
    EXPECT_FALSE(request.headers.Has("Authorization"));
    // No stored refresh token: reported, and the grant still goes out with an empty one.
    EXPECT_EQ(TestSupport::FakeHttpClient::FormOf(request),
              (std::vector<std::string>{"client_id=test-client", "client_secret=test-secret-value",
                                        "scope=openid korvane-api", "response_type=code id_token",
                                        "grant_type=refresh_token", "refresh_token="}));
    EXPECT_TRUE(rig.events.HasWith("E214", TelemetryEventType::Network, "refreshToken", "empty"));
}

TEST(ApiCallerTest, RefreshGrantAnswersAreClassifiedHere) {
    struct Case {
        std::optional<int> status;
        std::string body;
        bool success;
        std::optional<std::string> error;
        std::vector<std::string> events;  // after the request went out
        std::string storedRefresh;        // "-" keeps the old one
    } cases[] = {
        {std::nullopt, "", false, std::nullopt, {}, "-"},
        {400, R"({"error":"invalid_grant"})", false, "Bad Request", {"E297"}, ""},
        {401, R"({"title":"bad client"})", false, "Your password was incorrect. Please try again.", {"E294"}, "-"},
        {200, R"({"ACCESS_TOKEN":"new-a","refresh_token":"new-r","expires_in":600})", true, std::nullopt,
         {"onLoggedInByRefreshToken"}, "new-r"},
        {200, R"({"access_token":"","refresh_token":"","expires_in":600})", true, std::nullopt,
         {"E298", "E299", "onLoggedInByRefreshToken"}, ""},
        {200, R"(["new-a"])", false, "The token reply is not a JSON object", {"E295"}, "-"},
        {200, R"({"access_token":"x","expires_in":"soon"})", false, "The token reply's expires_in is not an integer",
         {"E295"}, "-"},
        {503, "", false, "Service Unavailable", {"E290"}, "-"},
    };
    // Texts and events differ from CheckToken's: a 400 gives Bad Request without the number, a 401
    // gives a fixed sentence whatever its title, and a missing answer reports no event. Among the
    // failures just the 400 erases the stored refresh token; after a 401, a 503, a malformed 200
    // or no answer the old one stays for another try. A 200 with empty tokens still counts as
    // success, reported as E298 and E299, and replaces the old refresh token with empty text.
    for (const auto& c : cases) {
        ServerRig rig;
        TestSupport::LogCapture log;
        // With a refresh token but no access token stored, the request goes out and E214 stays out
        // of the expected events.
        rig.prefs.SetString(ApiCaller::RefreshTokenKey, "old-r");
        TokenOutcome out;
        rig.api.GetNewToken([&] { out.success = true; },
                            [&](const std::optional<std::string>& e) {
                                out.error = e;
                                ++out.errors;
                            });
        if (c.status) {
            rig.http.Respond(0, *c.status, c.body);
        } else {
            rig.http.FailNoResponse(0);
        }
        EXPECT_EQ(out.success, c.success) << c.body;
        if (!c.success) {
            EXPECT_EQ(out.errors, 1);
            EXPECT_EQ(out.error, c.error) << c.body;
        }
        EXPECT_EQ(rig.events.Names(), c.events) << c.body;
        EXPECT_EQ(rig.api.RefreshToken(), c.storedRefresh == "-" ? "old-r" : c.storedRefresh) << c.body;
        for (const auto& e : rig.events.events) EXPECT_EQ(e.Type, TelemetryEventType::Network);
        // Neither the refresh token nor a reply that holds tokens reaches the log or an event.
        EXPECT_EQ(log.AllText().find("old-r"), std::string::npos);
        EXPECT_EQ(log.AllText().find("new-a"), std::string::npos);
        for (const auto& e : rig.events.events) {
            EXPECT_NE(TestSupport::EventRecorder::TextOf(e, "parameterValue"), "old-r");
        }
    }
    ServerRig rig;
    rig.prefs.SetString(ApiCaller::RefreshTokenKey, "r");
    rig.api.GetNewToken([] {}, [](const std::optional<std::string>&) {});
    // A last full pass checks what the table does not: the new access token and its expiry, now
    // plus 600, are stored and count as valid at once.
    rig.http.Respond(0, 200, R"({"access_token":"fresh","refresh_token":"r2","expires_in":600})");
    EXPECT_EQ(rig.api.AccessToken(), "fresh");
    EXPECT_EQ(rig.api.AccessTokenExpireEpoch(), rig.NowEpoch() + 600);
    EXPECT_TRUE(rig.api.IsAccessTokenStillValid());
}

}  // namespace
