// Header lists, form encoding and the recording fake that gateway tests use.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/net/HttpHeaders.h"
#include "engine/net/HttpUrlEncoding.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/TestLoop.h"

using namespace Engine;
using ::testing::ElementsAre;
using ::testing::Pair;

namespace {

// Four entries remain after six calls: each later Set overwrites its earlier match, while Add
// leaves the existing Authorization entry alone.
TEST(HttpHeaders, SetReplacesInPlaceAddAppendsAndNamesIgnoreCase) {
    HttpHeaders h;
    h.Set("Content-Type", "application/json");
    h.Set("x-tenant-id", "a");
    h.Add("Authorization", "Bearer 1");
    h.Add("authorization", "Bearer 2");
    h.Set("X-Tenant-Id", "b");  // replaces, keeps the first position
    h.Set("content-type", "application/x-www-form-urlencoded");
    // A replaced entry takes the new spelling of its name but stays in its old place.
    EXPECT_THAT(h.Entries(), ElementsAre(Pair("content-type", "application/x-www-form-urlencoded"),
                                         Pair("X-Tenant-Id", "b"), Pair("Authorization", "Bearer 1"),
                                         Pair("authorization", "Bearer 2")));
    // With repeated names, Get returns the first value added.
    EXPECT_EQ(h.Get("AUTHORIZATION"), "Bearer 1");
    EXPECT_THAT(h.GetAll("Authorization"), ElementsAre("Bearer 1", "Bearer 2"));
    auto grouped = h.Grouped();
    // The two Authorization spellings share one group, so four entries make three groups, ordered
    // by first appearance.
    ASSERT_EQ(grouped.size(), 3u);
    EXPECT_THAT(grouped[2].second, ElementsAre("Bearer 1", "Bearer 2"));
    // Removes both entries, whatever their case.
    h.Remove("authorization");
    EXPECT_FALSE(h.Has("Authorization"));
    EXPECT_EQ(h.Get("missing"), std::nullopt);
}

TEST(HttpUrlEncoding, EncodesLikeABrowserFormAndDecodesBack) {
    // These are form rules, not those for URL paths: a space becomes +, * stays, and ~ and / are
    // escaped. Text is encoded byte by byte, so é takes two escapes, and a zero byte does not end
    // the string.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"abc-XYZ_0.9*", "abc-XYZ_0.9*"},
        {"a b", "a+b"},
        {"a+b&c=d", "a%2Bb%26c%3Dd"},
        {"code id_token", "code+id_token"},
        {"é/~", "%C3%A9%2F%7E"},
        {std::string("\0\n", 2), "%00%0A"},
        {"", ""},
    };
    for (auto& [plain, encoded] : cases) {
        EXPECT_EQ(HttpUrlEncoding::Encode(plain), encoded);
        EXPECT_EQ(HttpUrlEncoding::Decode(encoded), plain);
    }
    // zz is not hexadecimal and %4 lacks its second digit.
    EXPECT_EQ(HttpUrlEncoding::Decode("%zz%4"), "%zz%4");  // malformed escapes stay
    // Decode accepts %20 as well as +, though Encode writes only +.
    EXPECT_EQ(HttpUrlEncoding::Decode("a%20b"), "a b");
    EXPECT_EQ(HttpUrlEncoding::FormBody({{"grant_type", "password"}, {"Username", "d 1"}, {"x", ""}}),
              "grant_type=password&Username=d+1&x=");
}

TEST(FakeHttpClient, RecordsRequestsAndAnswersThemLikeTheRealClient) {
    TestSupport::TestLoop loop;
    TestSupport::FakeHttpClient http;
    std::vector<std::string> events;
    // The first function runs on sending, the second on completion, just before the request's own
    // callback.
    http.SetHook({[&](const HttpRequest& r) { events.push_back("send " + r.url); },
                  [&](const HttpRequest& r, const HttpResponse* p) {
                      events.push_back("hook " + r.url + " " + (p ? std::to_string(p->statusCode) : "none"));
                  }});
    auto done = [&](const HttpRequest& r, const HttpResponse* p) {
        events.push_back("done " + r.url + " " + std::string(HttpRequestStateName(r.state)) + " " +
                         (p ? p->reason : "none"));
    };
    HttpRequest a;
    a.method = HttpMethod::Post;
    a.url = "https://x/token";
    a.AddField("grant_type", "password");
    http.Send(a, done);
    HttpRequest b;
    b.url = "https://x/userinfo";
    http.Send(b, done);
    HttpRequest c;
    c.url = "https://x/slow";
    http.Send(c, done);
    http.SendWebRequest(c, done);  // no hook

    ASSERT_EQ(http.Count(), 4u);
    EXPECT_THAT(TestSupport::FakeHttpClient::FormOf(http.Request(0)), ElementsAre("grant_type=password"));
    // Answered out of sending order on purpose: events must follow the answers. A 401 still counts
    // as Finished.
    http.Respond(1, 401);
    http.FailNoResponse(0);
    // Picks the earlier of the two waiting /slow requests, index 2, as the error check at the end
    // confirms.
    http.FailTimeout(*http.FindPending("/slow"));
    // Set after the web request was sent, so a rule must also answer a request already waiting.
    // Its completion appears in the events without a hook line.
    http.AutoReply("/slow", TestSupport::FakeHttpClient::Reply{200, "ok", {}, ""});
    loop.Frames(1);
    EXPECT_THAT(events, ElementsAre("send https://x/token", "send https://x/userinfo", "send https://x/slow",
                                    "hook https://x/userinfo 401", "done https://x/userinfo Finished Unauthorized",
                                    "hook https://x/token none", "done https://x/token Error none",
                                    "hook https://x/slow none", "done https://x/slow TimedOut none",
                                    "done https://x/slow Finished OK"));
    EXPECT_NE(http.Request(2).error.find("Timeout"), std::string::npos);
    EXPECT_EQ(http.ActiveRequests(), 0u);
}

}  // namespace
