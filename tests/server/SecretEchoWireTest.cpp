/*
 * Sends credentials over a real connection to a local test server that returns them, then searches
 * everything logged and reported for the values. The set-up signs in with a device id, which
 * counts as a secret too. The test first proves that the values came back and that the answer was
 * recorded, since a search that finds nothing would otherwise mean little.
 */
#include <gtest/gtest.h>

#include "engine/core/Redaction.h"
#include "engine/device/DeviceIdentifier.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

// A server that echoes credentials back, in the body and in its headers: every log line and every telemetry
// event of the answer stays free of them.
class SecretEchoWire : public ServerTests::ServerDevServerTest {
protected:
    // The base set-up may skip or fail the test, which leaves only that function, so the state is
    // checked here before anything uses the server.
    void SetUp() override {
        ServerDevServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceId = Engine::DeviceIdentifier(folder.Path()).Value();
        bool signedIn = false;
        login.Login(deviceId, "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
    }
    void TearDown() override {
        // The masking list is shared by the whole process, so the device id is taken out again
        // before the next test runs.
        Engine::Redaction::RemoveSecretValue(deviceId);
        ServerDevServerTest::TearDown();
    }

    // Every text the run wrote: log lines and the texts of every reported event.
    std::string Written() const {
        std::string all = log.AllText();
        for (const auto& e : events.events) {
            for (const auto& [k, v] : e.Parameters()) {
                // Event parameters can hold other types, and those are passed over because a
                // credential would appear as text.
                if (auto* s = std::get_if<std::string>(&v)) all += "\n" + k + "=" + *s;
            }
        }
        return all;
    }

    TestSupport::TempFolder folder;
    std::string deviceId;
};

TEST_F(SecretEchoWire, EchoedCredentialsReachNoLogAndNoEvent) {
    // The values are distinct and unlikely to occur by chance, so finding one in the output points
    // to a single field.
    const std::vector<std::pair<std::string, std::string>> secrets = {
        {"idToken", "echo-id-token-4711"},         {"clientSecret", "echo-client-secret-4712"},
        {"connectionToken", "echo-connection-4713"}, {"newPassword", "echo-new-password-4714"},
        {"cookie", "echo-cookie-4715"},            {"apiKey", "echo-api-key-4716"},
    };
    Engine::HttpRequest request;
    request.method = Engine::HttpMethod::Post;
    request.url = "https://127.0.0.1:" + std::to_string(server().Port()) + "/echo-secrets";
    request.AddField("Username", deviceId);
    for (const auto& [name, value] : secrets) request.AddField(name, value);
    const Engine::HttpResponse* answer = nullptr;
    std::string body;
    bool done = false;
    client->Send(request, [&](const Engine::HttpRequest&, const Engine::HttpResponse* response) {
        done = true;
        answer = response;
        // The body is copied while the callback runs. Afterwards the response pointer is compared
        // with null but not followed.
        if (response) body = response->body;
    });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_NE(answer, nullptr);
    // The server did echo each of them, so a clean record is the masking's doing.
    for (const auto& [name, value] : secrets) {
        // These two are not looked for in the body. For the cookie, the masked Set-Cookie line is
        // checked further down.
        if (name != "cookie" && name != "apiKey") {
            EXPECT_NE(body.find(value), std::string::npos) << name;
        }
    }
    EXPECT_NE(body.find(deviceId), std::string::npos);
    // Without this event the search below would pass on a record that does not contain the answer
    // at all.
    ASSERT_TRUE(events.Has("HttpResponse - " + request.url));
    std::string written = Written();
    // The mask itself must be present, which shows that the header was logged and its value
    // replaced, not that the line was left out.
    EXPECT_NE(written.find("Set-Cookie: ***"), std::string::npos) << written;
    EXPECT_NE(written.find("Signed in as ***."), std::string::npos) << written;
    EXPECT_EQ(written.find(deviceId), std::string::npos) << written;
    for (const auto& [name, value] : secrets) EXPECT_EQ(written.find(value), std::string::npos) << name << "\n" << written;
}

}  // namespace
