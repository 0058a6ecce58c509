/*
 * Runs the profile, avatar, status and configuration gateways over HTTP against devserver. SetUp
 * signs in with a device id taken from a temporary folder, so each test starts with a signed-in
 * user. Calls finish later, so a test passes in a recorder's callbacks, pumps until the recorder
 * is done and only then looks at the outcome. Results are checked from both ends: what the gateway
 * reported or the refreshed profile holds, and which requests and headers the server received.
 */
#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "frame/entity/SpriteConfig.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/AccountSettingsServerGateway.h"
#include "server/gateway/AvatarServerGateway.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/UrlDownload.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/interactor/GetAvatar.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/OutcomeRecorder.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

// The signed-in calls of the profile, status and configuration gateways against devserver, whose routes
// refuse a request without the headers its kind needs.
class ProfileWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        // A skip or fatal failure in the base SetUp only leaves that function, so it has to be
        // checked here before api and client are used.
        if (IsSkipped() || HasFatalFailure()) return;
        deviceId = Engine::DeviceIdentifier(folder.Path()).Value();
        settingsGateway.Setup(api, user);
        status.Setup(api);
        config.Setup(api);
        download.Setup(*client);
        getAvatar.Setup(sprites, download);
        avatars.Setup(user, getAvatar, sprites, api);
        bool signedIn = false;
        // The gateways below send calls as a signed-in user, so SetUp waits for this to finish. If
        // it does not, the failed assertion keeps the test body from running.
        login.Login(deviceId, "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
    }

    using Call = TestSupport::OutcomeRecorder<>;
    template <class Value>
    void Wait(TestSupport::OutcomeRecorder<Value>& c) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the tests still
        // check the outcome themselves afterwards.
        ASSERT_TRUE(PumpUntil([&] { return c.Done(); }));
    }
    // Reads the account data from the server again, so that checks on user.User() see what was
    // stored there and not just what a gateway set locally.
    void Refresh() {
        Call c;
        user.RefreshAccountData(c.Success(), c.Failure());
        Wait(c);
        ASSERT_TRUE(c.Succeeded());
    }

    TestSupport::TempFolder folder;
    std::string deviceId;
    Korvane::Entity::SpriteConfig sprites;
    Korvane::Gateway::AccountSettingsServerGateway settingsGateway;
    Korvane::Gateway::Communication::MicroServices::GameStatusServiceGateway status;
    Korvane::Gateway::ServerConfigServerGateway config;
    Korvane::Gateway::UrlDownload download;
    Korvane::Interactor::GetAvatar getAvatar;
    Korvane::Gateway::AvatarServerGateway avatars;
};

TEST_F(ProfileWire, ProfileWritesReachTheServerAndTheRecord) {
    Call hand, consent, name, email, password, friendCode;
    // The writes run strictly one after another. The order of the two settings calls matters to
    // the check on writes[1] below.
    settingsGateway.SetHandType(4, hand.Success(), hand.Failure());
    Wait(hand);
    settingsGateway.SetMarketingMessagesConsent(true, consent.Success(), consent.Failure());
    Wait(consent);
    settingsGateway.ChangeDisplayName("Renamed", name.Success(), name.Failure());
    Wait(name);
    settingsGateway.ChangeEmail("", "renamed@example.test", email.Success(), email.Failure());
    Wait(email);
    // The current password is the account's own: empty for an account that registered none.
    settingsGateway.ChangePassword("", "b", "b", password.Success(), password.Failure());
    Wait(password);
    for (auto* c : {&hand, &consent, &name, &email, &password}) EXPECT_TRUE(c->Succeeded()) << c->error.value_or("<none>");
    settingsGateway.AddFriendCode("Nobody Of That Name", friendCode.Success(), friendCode.Failure());
    Wait(friendCode);
    EXPECT_FALSE(friendCode.Succeeded());
    // The error holds the whole JSON body, not just its title. The "{}" fallback lets the
    // comparison fail normally if no error was recorded, where parsing an empty text would throw.
    EXPECT_EQ(json::parse(friendCode.error.value_or("{}"))["title"], "The player does not exist");  // the body as sent

    Refresh();  // the server kept what the record says
    EXPECT_EQ(user.User()->HandType, 4);
    EXPECT_TRUE(user.User()->MarketingMessages);
    EXPECT_EQ(user.User()->DisplayName, "Renamed");
    EXPECT_EQ(user.User()->Email, "renamed@example.test");

    // Hand type and marketing consent share one route, which gives two requests.
    auto writes = server().Requests("/game-service/api/Player/settings");
    ASSERT_EQ(writes.size(), 2u);
    // The consent write sends the hand colour along too. Type 4, set just before, appears as
    // "Brown60Percent", so changing one setting does not reset the other. The flag travels as the
    // text "True", not as a JSON boolean.
    EXPECT_EQ(writes[1]["body"], R"({"handColor":"Brown60Percent","allowMarketingPermissions":"True"})");
    EXPECT_EQ(Header(writes[1], "x-tenant-id"), "korvane-public");
    EXPECT_TRUE(Header(writes[1], "Authorization").value_or("").starts_with("Bearer "));
}

TEST_F(ProfileWire, AvatarUploadIsAMultipartPutTheServerKeeps) {
    // Deliberately neither square nor 300 pixels wide, so the size checked at the end proves that
    // the picture was converted on its way.
    auto photo = Engine::Texture::Create(640, 480);
    photo->Fill({200, 30, 30, 255});
    Call upload;
    avatars.SetLocalUserAvatar(photo, upload.Success(), upload.Failure());
    Wait(upload);
    EXPECT_TRUE(upload.Succeeded());
    auto sent = server().Requests("/identity-service/api/User/register/" + user.User()->UserId + "/profile-image");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    // The boundary differs between requests, so only the fixed start is compared.
    EXPECT_TRUE(Header(sent[0], "Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    // The upload goes out without the correlation header that the settings route insists on.
    EXPECT_FALSE(Header(sent[0], "x-correlation-id").has_value());

    // The profile now points at the uploaded picture, which downloads back as a 300 by 300 JPEG.
    Refresh();
    // The port is left out of the comparison, as it belongs to the running server.
    EXPECT_TRUE(user.User()->AvatarUrl.starts_with("https://127.0.0.1:"));
    // Cleared first, so that the picture checked below is a fetched one and not the texture just
    // uploaded.
    avatars.ClearAvatar();
    Engine::TexturePtr fetched;
    bool done = false;
    // Both callbacks set done, so a failure ends the wait at once and is then reported by the
    // check on fetched.
    avatars.GetLocalUserAvatar([&](Engine::TexturePtr p) { fetched = p; done = true; },
                               [&](const std::optional<std::string>&) { done = true; });
    ASSERT_TRUE(PumpUntil([&] { return done; }));
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->Width(), 300);
    EXPECT_EQ(fetched->Height(), 300);
}

TEST_F(ProfileWire, ConfigurationAndStatusQueriesCarryTheirHeaders) {
    std::optional<Korvane::Interactor::ServerConfig> read;
    Call failed;
    // Version 0.9 is below the allowed 1.0.0 the server answers with, which is what makes
    // IsClientInNeedOfUpdate true.
    config.appVersionOverride = "0.9";
    config.Get([&](const Korvane::Interactor::ServerConfig& c) { read = c; }, failed.Failure());
    // Ends on either outcome, so that a failure is shown with its error text rather than as a
    // timeout.
    ASSERT_TRUE(PumpUntil([&] { return read.has_value() || failed.Done(); }));
    ASSERT_TRUE(read) << failed.error.value_or("<none>");
    EXPECT_EQ(read->allowedClientVersion, "1.0.0");
    EXPECT_TRUE(read->IsClientInNeedOfUpdate());
    auto info = server().Requests("/supporting-service/api/clientinfo");
    ASSERT_EQ(info.size(), 1u);
    // The configuration is requested without a token even though a user is signed in.
    EXPECT_FALSE(Header(info[0], "Authorization").has_value());

    // An unknown contest: the route answers "Game not found" only once the headers were accepted.
    auto game = Korvane::Entity::GameInfoEntityCodec::ReadText(R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"})");
    TestSupport::OutcomeRecorder<Korvane::Gateway::Communication::MicroServices::GameStatusInfo> lobby;
    status.GetGameStatusInLobby(game, lobby.Success(), lobby.Failure());
    Wait(lobby);
    EXPECT_EQ(lobby.error, "Game not found");

    // Faults from the control API: an empty body and a 500.
    server().Script({{"path", "/supporting-service/api/clientinfo"}, {"action", "reply"}, {"status", 500}});
    TestSupport::OutcomeRecorder<Korvane::Interactor::ServerConfig> fault;
    config.Get(fault.Success(), fault.Failure());
    Wait(fault);
    // With no body to take a message from, the error is made of the status code and its standard
    // name.
    EXPECT_EQ(fault.error, "500 Internal Server Error");
}

// Each case begins with a complete request and takes away one header, so the refusal can be put
// down to that header alone.
TEST_F(ProfileWire, TheServerRefusesARequestWithoutTheHeadersOfItsKind) {
    struct Case {
        const char* without;
        int status;
        const char* title;
    } cases[] = {
        {"x-tenant-id", 400, "Missing x-tenant-id"},
        {"x-correlation-id", 400, "Missing or malformed x-correlation-id / x-parent-id"},
        {"Authorization", 401, "Unauthorized"},
    };
    for (const auto& c : cases) {
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Put;
        request.url = api.GetUriByMicroServiceAndPath("game-service", "Player/settings");
        api.AddDefaultHeadersToRequest(request, false);
        // Must come after the default headers are added, or the header would simply be put back.
        request.headers.Remove(c.without);
        request.body = R"({"handColor":"White","allowMarketingPermissions":"True"})";
        std::optional<int> status;
        std::string body;
        client->Send(request, [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
            // A missing response becomes -1, which ends the wait and cannot match an expected
            // status.
            status = r ? r->statusCode : -1;
            body = r ? r->body : "";
        });
        ASSERT_TRUE(PumpUntil([&] { return status.has_value(); }));
        EXPECT_EQ(status, c.status) << c.without;
        EXPECT_EQ(json::parse(body)["title"], c.title) << c.without;
    }
}

TEST_F(ProfileWire, AccountDeletionEndsTheAccountOnTheServer) {
    Call deleted;
    account.DeleteUser(deleted.Success(), deleted.Failure());
    Wait(deleted);
    EXPECT_TRUE(deleted.Succeeded()) << deleted.error.value_or("<none>");
    // Deleting the account also clears the stored preferences, so no saved sign-in data is left
    // behind on the device.
    EXPECT_EQ(prefs.Count(), 0u);
    auto users = server().Get("/identity/users");
    // The list is empty altogether, so the deleted account was the only one the server knew.
    EXPECT_TRUE(users["users"].empty());
    auto sent = server().Requests("/identity-service/api/User");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "DELETE");
}

}  // namespace
