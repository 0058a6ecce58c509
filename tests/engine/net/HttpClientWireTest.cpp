// What the HTTP client puts on the wire and reads back, against the loopback game server over real TLS.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>
#include <optional>

#include "tests/support/DevServerRig.h"

using namespace Engine;
using TestSupport::DevServerRig;
using nlohmann::json;

namespace {

// Copy of what the completion callback was given, kept so that a test can check it after the
// callback has returned. An empty response means the callback got a null pointer, which is how the
// tests tell a request without an answer from one answered with an error status.
struct Outcome {
    bool done = false;
    HttpRequestState state = HttpRequestState::Initial;
    std::string error;
    std::optional<HttpResponse> response;
};

class HttpWireTest : public DevServerRig {
protected:
    // Sends one request by either entry point and pumps until the callback has run, so a test
    // reads as if the call were blocking. The request is taken by value: a caller that passes an
    // lvalue keeps its own copy and can change it or send it again.
    Outcome Run(HttpRequest request, bool webRequest = false) {
        Outcome out;
        auto done = [&out](const HttpRequest& r, const HttpResponse* response) {
            out.done = true;
            out.state = r.state;
            out.error = r.error;
            // The pointed-to response is copied because the tests read it long after this call.
            if (response) out.response = *response;
        };
        if (webRequest) {
            client->SendWebRequest(std::move(request), done);
        } else {
            client->Send(std::move(request), done);
        }
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value. On a timeout the caller gets an outcome still in the Initial state, and
        // its own state check fails as well.
        EXPECT_TRUE(PumpUntil([&] { return out.done; })) << "no answer in time";
        return out;
    }

    // The echo answer lists headers as an array of name and value pairs, not as an object, so wire
    // order and repeated names survive into the result.
    static std::vector<std::pair<std::string, std::string>> HeadersOf(const json& echo) {
        std::vector<std::pair<std::string, std::string>> out;
        for (auto& h : echo["headers"]) out.emplace_back(h[0].get<std::string>(), h[1].get<std::string>());
        return out;
    }
    // First value under the name, ignoring case. Absent gives nullopt while present but blank
    // gives "", a difference the Content-Type and X-Empty checks depend on.
    static std::optional<std::string> Header(const json& echo, std::string_view name) {
        for (auto& [k, v] : HeadersOf(echo)) {
            if (HttpHeaders::NameEquals(k, name)) return v;
        }
        return std::nullopt;
    }
};

// One row of the request table: what the caller sets, then what the server must have seen. When
// form has fields, the expected body is their encoding and body stays empty.
struct BodyCase {
    const char* name;
    HttpMethod method;
    std::vector<HttpFormField> form;
    std::string body;
    std::string contentType;  // header set by the caller ("" for none)
    std::string expectBody;
    std::optional<std::string> expectType;  // nullopt: no Content-Type header on the wire
};

TEST_F(HttpWireTest, MethodHeadersAndBodyReachTheServerExactly) {
    const std::vector<BodyCase> cases = {
        {"GET", HttpMethod::Get, {}, "", "", "", std::nullopt},
        {"POST JSON", HttpMethod::Post, {}, R"({"a":"b c","n":1})", "application/json", R"({"a":"b c","n":1})",
         "application/json"},
        {"PUT JSON", HttpMethod::Put, {}, R"({"handColor":"Black"})", "application/json", R"({"handColor":"Black"})",
         "application/json"},
        {"PATCH raw", HttpMethod::Patch, {}, "x=1", "text/plain", "x=1", "text/plain"},
        {"DELETE", HttpMethod::Delete, {}, "", "", "", std::nullopt},
        {"POST empty", HttpMethod::Post, {}, "", "", "", std::nullopt},
        // Form fields replace the JSON content type set before; order and encoding are kept.
        {"POST form",
         HttpMethod::Post,
         {{"client_id", "id"}, {"scope", "openid profile"}, {"Username", "dev+ice/é&="}, {"empty", ""}},
         "",
         "application/json",
         "client_id=id&scope=openid+profile&Username=dev%2Bice%2F%C3%A9%26%3D&empty=",
         "application/x-www-form-urlencoded"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.method = c.method;
        // The query is already escaped and must come back character for character: decoding %20 or
        // escaping its percent sign again would both fail the url check below.
        request.url = server().BaseUrl() + "/echo/path/x?q=a%20b&z=1";
        // Skipped for "", because setting an empty header is not the same as setting none, and the
        // GET, DELETE and empty POST rows expect no Content-Type at all.
        if (!c.contentType.empty()) request.headers.Set("Content-Type", c.contentType);
        request.headers.Set("x-tenant-id", "tenant-7");
        request.headers.Add("Authorization", "Bearer abc");
        request.headers.Set("x-correlation-id", "0123456789abcdef0123456789abcdef");
        // A blank value needs care with libcurl, where "Name:" with nothing after it removes a
        // header instead of sending it empty. The check on X-Empty below guards this.
        request.headers.Set("X-Empty", "");
        request.form = c.form;
        request.body = c.body;
        auto out = Run(request);
        // Fatal, because the lines below dereference the response and parse its body.
        ASSERT_EQ(out.state, HttpRequestState::Finished) << out.error;
        ASSERT_TRUE(out.response);
        EXPECT_EQ(out.response->statusCode, 200);
        auto echo = json::parse(out.response->body);
        EXPECT_EQ(echo["method"], std::string(HttpMethodName(c.method)));
        EXPECT_EQ(echo["url"], "/echo/path/x?q=a%20b&z=1");
        EXPECT_EQ(echo["httpVersion"], "1.1");
        EXPECT_EQ(echo["body"], c.expectBody);
        // Both sides are optionals, so a row with nullopt passes only when the header is missing,
        // not when it is blank.
        EXPECT_EQ(Header(echo, "Content-Type"), c.expectType);
        // libcurl can add "Expect: 100-continue" to requests with a body, which may cost a wait
        // before the body goes out; it must not appear for any row.
        EXPECT_EQ(Header(echo, "Expect"), std::nullopt);
        EXPECT_EQ(Header(echo, "X-Empty"), "");
        // Our headers arrive in the order they were written, among curl's own (Host, Accept, ...).
        std::vector<std::string> ours;
        // Names are compared exactly here, unlike in Header, so the check covers their spelling on
        // the wire as well as their order.
        for (auto& [k, v] : HeadersOf(echo)) {
            if (k == "x-tenant-id" || k == "Authorization" || k == "x-correlation-id") ours.push_back(k + "=" + v);
        }
        EXPECT_THAT(ours, ::testing::ElementsAre("x-tenant-id=tenant-7", "Authorization=Bearer abc",
                                                 "x-correlation-id=0123456789abcdef0123456789abcdef"));
        if (!c.form.empty()) {
            ASSERT_TRUE(echo["form"].is_array());
            // Third field, second element: the Username value as the server decoded it. On the
            // wire + became %2B, / became %2F, é its two UTF-8 bytes %C3%A9, & became %26 and =
            // became %3D, and decoding must give the original text back.
            EXPECT_EQ(echo["form"][2][1], "dev+ice/é&=");
        }
    }
}

TEST_F(HttpWireTest, MultipartPutCarriesEveryPartWithItsNameFileAndType) {
    // The explicit length is needed because the data holds zero bytes; built from the literal
    // alone, the string would end after four bytes. The zeros, line breaks and leading dashes
    // check that part data is carried as raw bytes and not mistaken for a part delimiter.
    std::string jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF\x00\x01\r\n--notaboundary\r\n\xFF\xD9", 30);
    HttpRequest request;
    request.method = HttpMethod::Put;
    request.url = server().BaseUrl() + "/echo/User/register/u1/profile-image";
    request.headers.Set("Content-Type", "application/json");  // replaced by the multipart type
    request.headers.Set("Authorization", "Bearer t");
    request.AddPart({"file", "av.jpg", "image/jpg", jpeg});
    // With no file name and no type this is a plain field. The server must report its filename as
    // null, so the client has to leave the attribute out rather than send it blank.
    request.AddPart({"note", "", "", "plain text"});
    auto out = Run(request, true);
    ASSERT_EQ(out.state, HttpRequestState::Finished) << out.error;
    auto echo = json::parse(out.response->body);
    EXPECT_EQ(echo["method"], "PUT");
    // Only the prefix is fixed, as the boundary is picked on the sending side. value_or turns a
    // missing header into an ordinary mismatch.
    EXPECT_THAT(Header(echo, "Content-Type").value_or(""), ::testing::StartsWith("multipart/form-data; boundary="));
    EXPECT_EQ(Header(echo, "Authorization"), "Bearer t");
    ASSERT_EQ(echo["multipart"].size(), 2u);
    auto& file = echo["multipart"][0];
    EXPECT_EQ(file["name"], "file");
    EXPECT_EQ(file["filename"], "av.jpg");
    EXPECT_EQ(file["contentType"], "image/jpg");
    EXPECT_EQ(file["size"], jpeg.size());
    // base64 of the exact bytes
    static const char* b64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string encoded;
    // Packs three bytes into 24 bits and writes them as four six-bit digits. The first round takes
    // FF D8 FF, which splits into 63, 61, 35 and 63 and gives "/9j/".
    for (size_t i = 0; i < jpeg.size(); i += 3) {
        // The cast to unsigned char matters where char is signed: 0xFF would otherwise widen to a
        // negative number and spoil the bits above it.
        uint32_t n = static_cast<unsigned char>(jpeg[i]) << 16;
        if (i + 1 < jpeg.size()) n |= static_cast<unsigned char>(jpeg[i + 1]) << 8;
        if (i + 2 < jpeg.size()) n |= static_cast<unsigned char>(jpeg[i + 2]);
        encoded += b64[(n >> 18) & 63];
        encoded += b64[(n >> 12) & 63];
        // A last group of two bytes ends in one =, a group of one byte in two. The 30 bytes used
        // here divide evenly, so padding appears only if the data changes length.
        encoded += i + 1 < jpeg.size() ? b64[(n >> 6) & 63] : '=';
        encoded += i + 2 < jpeg.size() ? b64[n & 63] : '=';
    }
    EXPECT_EQ(file["base64"], encoded);
    auto& note = echo["multipart"][1];
    EXPECT_EQ(note["name"], "note");
    EXPECT_TRUE(note["filename"].is_null());
    EXPECT_EQ(note["size"], 10);
}

struct StatusCase {
    int status;
    std::string reason;  // scripted on the status line; "" lets the server write the standard one
    std::string expectReason;
    std::string body;
};

// Finished means that an answer arrived, whatever its status: 404 and 500 end in the same state as
// 200, with an empty error text. Callers must look at statusCode to learn whether the request
// succeeded.
TEST_F(HttpWireTest, StatusReasonHeadersAndBodyOfAnyAnswerAreReported) {
    const std::vector<StatusCase> cases = {
        {200, "", "OK", R"({"ok":true})"},
        {204, "", "No Content", ""},
        {300, "", "Multiple Choices", "many"},
        {400, "", "Bad Request", R"({"error":"invalid_grant"})"},
        {401, "", "Unauthorized", ""},
        {404, "", "Not Found", R"({"title":"Already has subscribed"})"},
        {500, "", "Internal Server Error", "oops"},
        {503, "Down For Maintenance", "Down For Maintenance", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.status);
        // In this JSON library a braced list whose items are all pairs starting with a string
        // becomes an object, so both the script and its headers are objects here.
        json script = {{"path", "/game-service/status"},
                       {"status", c.status},
                       {"body", c.body},
                       {"headers", {{"X-Trace", "t1"}, {"Content-Type", "application/json"}}}};
        // The key is left out when there is no custom reason, so that the server's standard phrase
        // is used and not a blank one.
        if (!c.reason.empty()) script["reason"] = c.reason;
        server().Script(script);
        HttpRequest request;
        request.url = server().BaseUrl() + "/game-service/status";
        auto out = Run(request);
        ASSERT_EQ(out.state, HttpRequestState::Finished) << out.error;
        ASSERT_TRUE(out.response);
        EXPECT_EQ(out.response->statusCode, c.status);
        EXPECT_EQ(out.response->reason, c.expectReason);
        EXPECT_EQ(out.response->body, c.body);
        EXPECT_EQ(out.response->headers.Get("x-trace"), "t1");
        EXPECT_EQ(out.response->httpVersion, "1.1");
        EXPECT_TRUE(out.error.empty());
    }
}

TEST_F(HttpWireTest, ResponseHeadersKeepRepeatedNamesInOrder) {
    // An array as the header value makes the server send one Set-Cookie line per item. Cookies are
    // the usual reason to keep repeats apart, since their values can contain commas and cannot be
    // joined safely.
    server().Script({{"path", "/h"}, {"status", 200}, {"headers", {{"Set-Cookie", {"a=1", "b=2"}}}}, {"body", "x"}});
    HttpRequest request;
    request.url = server().BaseUrl() + "/h";
    auto out = Run(request);
    ASSERT_TRUE(out.response);
    EXPECT_THAT(out.response->headers.GetAll("set-cookie"), ::testing::ElementsAre("a=1", "b=2"));
    auto grouped = out.response->headers.Grouped();
    // This comparison is case sensitive, so the group must carry the name as the server spelled
    // it, although the lookup above ignores case.
    auto it = std::find_if(grouped.begin(), grouped.end(), [](auto& g) { return g.first == "Set-Cookie"; });
    ASSERT_NE(it, grouped.end());
    EXPECT_EQ(it->second.size(), 2u);
}

TEST_F(HttpWireTest, AnAnswerThatNeverComesIsAnErrorWithoutResponse) {
    server().Script({{"path", "/drop"}, {"action", "close"}});
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = server().BaseUrl() + "/drop";
    request.body = "{}";
    auto out = Run(request);
    EXPECT_EQ(out.state, HttpRequestState::Error);
    EXPECT_FALSE(out.response);
    EXPECT_FALSE(out.error.empty());
    // The word Timeout is kept for requests that ran out of time, so a dropped connection must not
    // be reported with it.
    EXPECT_EQ(out.error.find("Timeout"), std::string::npos);
    // Exactly one also shows that the client did not send the POST a second time after the
    // connection closed.
    EXPECT_EQ(server().Requests("/drop").size(), 1u);  // it did reach the server
}

TEST_F(HttpWireTest, RefusedConnectionIsAnErrorWithoutResponse) {
    // The control port speaks plain HTTP and has no such route; a closed port refuses at once.
    HttpRequest request;
    // Relies on nothing listening on port 1 of the loopback address.
    request.url = "https://127.0.0.1:1/x";
    auto out = Run(request);
    EXPECT_EQ(out.state, HttpRequestState::Error);
    EXPECT_FALSE(out.response);
    EXPECT_FALSE(out.error.empty());
}

struct TlsCase {
    const char* name;
    std::string url;
    // When false, the options name no extra CA file, so the otherwise valid test server presents a
    // certificate from an unknown issuer.
    bool trustTestCa;
};

TEST_F(HttpWireTest, CertificatesThatDoNotVerifyAreRefused) {
    const std::vector<TlsCase> cases = {
        {"another CA", server().UntrustedUrl() + "/echo", true},
        {"another host name", server().WrongHostUrl() + "/echo", true},
        {"test CA not trusted", server().BaseUrl() + "/echo", false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpClient::Options options;
        if (c.trustTestCa) options.extraCaFile = server().CaFile();
        // The CA file is handed over at construction, so each case replaces the fixture's client,
        // which is the one Run uses.
        client = std::make_unique<HttpClient>(loop.Loop(), options);
        HttpRequest request;
        request.url = c.url;
        auto out = Run(request);
        EXPECT_EQ(out.state, HttpRequestState::Error);
        EXPECT_FALSE(out.response);
        EXPECT_FALSE(out.error.empty());
    }
    // Must stay ahead of the request below, which does reach /echo. A refused certificate ends the
    // connection during the handshake, before any HTTP request is written.
    EXPECT_TRUE(server().Requests("/echo").empty());  // nothing got through
    // The same client settings reach the server when the certificate verifies.
    client = std::make_unique<HttpClient>(loop.Loop(), HttpClient::Options{server().CaFile()});
    HttpRequest request;
    request.url = server().BaseUrl() + "/echo";
    EXPECT_EQ(Run(request).state, HttpRequestState::Finished);
}

TEST_F(HttpWireTest, PlainHttpWorksForLocalAddressesAndOtherSchemesAreRefused) {
    HttpRequest request;
    request.url = server().HttpUrl() + "/echo";
    EXPECT_EQ(Run(request).state, HttpRequestState::Finished);
    // libcurl can read local files through this scheme, so if it were let through, the response
    // would carry a file's contents.
    request.url = "file:///etc/passwd";
    auto out = Run(request);
    EXPECT_EQ(out.state, HttpRequestState::Error);
    EXPECT_FALSE(out.response);
}

TEST_F(HttpWireTest, IdentityServerIssuesAndRenewsTokensThroughFormRequests) {
    HttpRequest grant;
    grant.method = HttpMethod::Post;
    grant.url = server().BaseUrl() + "/connect/token";
    // The form fields must override this type, as in the form row of the table above; otherwise
    // the token endpoint would be told to expect JSON.
    grant.headers.Set("Content-Type", "application/json");
    grant.AddField("client_id", "korvane-client");
    grant.AddField("client_secret", "korvane-dev-secret");
    grant.AddField("scope", "openid profile");
    grant.AddField("response_type", "code id_token");
    grant.AddField("grant_type", "password");
    grant.AddField("Username", "device-abc");
    auto out = Run(grant);
    ASSERT_TRUE(out.response);
    ASSERT_EQ(out.response->statusCode, 200) << out.response->body;
    auto tokens = json::parse(out.response->body);
    EXPECT_EQ(tokens["token_type"], "Bearer");
    EXPECT_GT(tokens["expires_in"].get<int>(), 0);

    HttpRequest info;
    info.url = server().BaseUrl() + "/connect/userinfo";
    // Shows that the issued access token is accepted, not just well formed.
    info.headers.Set("Authorization", "Bearer " + tokens["access_token"].get<std::string>());
    auto claims = Run(info);
    ASSERT_TRUE(claims.response);
    EXPECT_EQ(claims.response->statusCode, 200);
    EXPECT_TRUE(json::parse(claims.response->body).contains("zelk.claim.profile.user.displayName"));

    // Copying keeps the URL, method and headers. The form has to be cleared first, or the new
    // fields would follow the old ones and the body would name two grant types.
    HttpRequest refresh = grant;
    refresh.form.clear();
    refresh.AddField("client_id", "korvane-client");
    refresh.AddField("client_secret", "korvane-dev-secret");
    refresh.AddField("grant_type", "refresh_token");
    refresh.AddField("refresh_token", tokens["refresh_token"].get<std::string>());
    // Run works on a copy, so the identical request, with the same refresh token, can be sent
    // again below.
    auto renewed = Run(refresh);
    ASSERT_TRUE(renewed.response);
    EXPECT_EQ(renewed.response->statusCode, 200);
    // A used refresh token is spent.
    auto again = Run(refresh);
    ASSERT_TRUE(again.response);
    EXPECT_EQ(again.response->statusCode, 400);
    EXPECT_EQ(json::parse(again.response->body)["error"], "invalid_grant");
}

}  // namespace

namespace {

// Sends directly instead of through Run, because progress has to be read from the handle the send
// call returns while the request is under way.
TEST_F(HttpWireTest, UploadProgressFollowsTheBytesSentUntilTheWholeBodyIsOut) {
    struct Case {
        const char* name;
        bool webRequest;
        size_t bodyBytes;
    };
    // 3u << 20 is 3,145,728 bytes, large enough to give intermediate progress a chance to show;
    // the small body covers the other entry point.
    const Case cases[] = {{"web request, 3 MiB", true, 3u << 20}, {"API request, small", false, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest request;
        request.method = HttpMethod::Post;
        request.url = server().BaseUrl() + "/echo/upload";
        request.headers.Set("Content-Type", "application/octet-stream");
        request.body.assign(c.bodyBytes, 'x');
        Outcome out;
        std::vector<double> seen;
        auto done = [&out](const HttpRequest& r, const HttpResponse* response) {
            out.done = true;
            out.state = r.state;
            if (response) out.response = *response;
        };
        auto live = c.webRequest ? client->SendWebRequest(std::move(request), done)
                                 : client->Send(std::move(request), done);
        // Read before any pumping, so the total must be set by the send call itself.
        EXPECT_EQ(live->bytesToSend, c.bodyBytes) << "known before the first byte goes";
        EXPECT_EQ(live->UploadProgress(), 0.0);
        // Samples progress on each poll and stores it only when it changed. The sample comes
        // before done is returned, so the final value is recorded too.
        ASSERT_TRUE(PumpUntil([&] {
            if (seen.empty() || seen.back() != live->UploadProgress()) seen.push_back(live->UploadProgress());
            return out.done;
        }));
        ASSERT_EQ(out.state, HttpRequestState::Finished);
        // The handle is still read after the callback has run, so the request state must outlive
        // its completion.
        EXPECT_EQ(live->bytesSent, c.bodyBytes);
        EXPECT_EQ(live->UploadProgress(), 1.0);
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end())) << "progress never goes back";
    }
}

}  // namespace
