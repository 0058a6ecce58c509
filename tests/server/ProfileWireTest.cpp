#include <gtest/gtest.h>

#include "engine/device/DeviceIdentifier.h"
#include "frame/entity/SpriteConfig.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "server/gateway/AccountSettingsServerGateway.h"
#include "server/gateway/AvatarServerGateway.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/PictureDownload.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/interactor/GetAvatar.h"
#include "tests/server/ServerDevServerFixture.h"
#include "tests/support/TempFolder.h"

namespace {

using nlohmann::json;

// The signed-in calls of the profile, status and configuration gateways against devserver, whose routes
// refuse a request without the headers its kind needs.
class ProfileWire : public ServerTests::ServerDevServerTest {
protected:
    void SetUp() override {
        ServerDevServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        deviceId = Engine::DeviceIdentifier(folder.Path()).Value();
        settingsGateway.Setup(api, user);
        status.Setup(api);
        config.Setup(api);
        download.Setup(*client);
        getAvatar.Setup(sprites, download);
        avatars.Setup(user, getAvatar, sprites, api);
        bool signedIn = false;
        login.Login(deviceId, "", [&] { signedIn = true; }, {}, false);
        ASSERT_TRUE(PumpUntil([&] { return signedIn; }));
    }

    struct Call {
        bool done = false;
        bool success = false;
        std::optional<std::string> error;
    };
    std::function<void()> Ok(Call& c) {
        return [&c] { c.done = c.success = true; };
    }
    std::function<void(const std::optional<std::string>&)> Err(Call& c) {
        return [&c](const std::optional<std::string>& e) {
            c.done = true;
            c.error = e;
        };
    }
    void Wait(Call& c) { ASSERT_TRUE(PumpUntil([&] { return c.done; })); }
    void Refresh() {
        Call c;
        user.RefreshAccountData(Ok(c), Err(c));
        Wait(c);
        ASSERT_TRUE(c.success);
    }

    TestSupport::TempFolder folder;
    std::string deviceId;
    Korvane::Entity::SpriteConfig sprites;
    Korvane::Gateway::AccountSettingsServerGateway settingsGateway;
    Korvane::Gateway::Communication::MicroServices::GameStatusServiceGateway status;
    Korvane::Gateway::ServerConfigServerGateway config;
    Korvane::Gateway::PictureDownload download;
    Korvane::Interactor::GetAvatar getAvatar;
    Korvane::Gateway::AvatarServerGateway avatars;
};

TEST_F(ProfileWire, ProfileWritesReachTheServerAndTheRecord) {
    Call hand, consent, name, email, password, friendCode;
    settingsGateway.SetHandType(4, Ok(hand), Err(hand));
    Wait(hand);
    settingsGateway.SetMarketingMessagesConsent(true, Ok(consent), Err(consent));
    Wait(consent);
    settingsGateway.ChangeDisplayName("Renamed", Ok(name), Err(name));
    Wait(name);
    settingsGateway.ChangeEmail("", "renamed@example.test", Ok(email), Err(email));
    Wait(email);
    settingsGateway.ChangePassword("a", "b", "b", Ok(password), Err(password));
    Wait(password);
    for (auto* c : {&hand, &consent, &name, &email, &password}) EXPECT_TRUE(c->success) << c->error.value_or("<none>");
    settingsGateway.AddFriendCode("Nobody Of That Name", Ok(friendCode), Err(friendCode));
    Wait(friendCode);
    EXPECT_FALSE(friendCode.success);
    EXPECT_EQ(json::parse(friendCode.error.value_or("{}"))["title"], "Error adding friend code");  // the body as sent

    Refresh();  // the server kept what the record says
    EXPECT_EQ(user.User()->HandType, 4);
    EXPECT_TRUE(user.User()->MarketingMessages);
    EXPECT_EQ(user.User()->DisplayName, "Renamed");
    EXPECT_EQ(user.User()->Email, "renamed@example.test");

    auto writes = server().Requests("/game-service/api/Player/settings");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1]["body"], R"({"handColor":"Brown60Percent","allowMarketingPermissions":"True"})");
    EXPECT_EQ(Header(writes[1], "x-tenant-id"), "korvane-public");
    EXPECT_TRUE(Header(writes[1], "Authorization").value_or("").starts_with("Bearer "));
}

TEST_F(ProfileWire, AvatarUploadIsAMultipartPutTheServerKeeps) {
    auto photo = Engine::Texture::Create(640, 480);
    photo->Fill({200, 30, 30, 255});
    Call upload;
    avatars.SetLocalUserAvatar(photo, Ok(upload), Err(upload));
    Wait(upload);
    EXPECT_TRUE(upload.success);
    auto sent = server().Requests("/identity-service/api/User/register/" + user.User()->UserId + "/profile-image");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "PUT");
    EXPECT_TRUE(Header(sent[0], "Content-Type").value_or("").starts_with("multipart/form-data; boundary="));
    EXPECT_FALSE(Header(sent[0], "x-correlation-id").has_value());

    // The profile now points at the uploaded picture, which downloads back as a 300 by 300 JPEG.
    Refresh();
    EXPECT_TRUE(user.User()->AvatarUrl.starts_with("https://127.0.0.1:"));
    avatars.ClearAvatar();
    Engine::TexturePtr fetched;
    bool done = false;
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
    config.appVersionOverride = "0.9";
    config.Get([&](const Korvane::Interactor::ServerConfig& c) { read = c; }, Err(failed));
    ASSERT_TRUE(PumpUntil([&] { return read.has_value() || failed.done; }));
    ASSERT_TRUE(read) << failed.error.value_or("<none>");
    EXPECT_EQ(read->allowedClientVersion, "1.0.0");
    EXPECT_TRUE(read->IsClientInNeedOfUpdate());
    auto info = server().Requests("/supporting-service/api/clientinfo");
    ASSERT_EQ(info.size(), 1u);
    EXPECT_FALSE(Header(info[0], "Authorization").has_value());

    // An unknown contest: the route answers "Game not found" only once the headers were accepted.
    auto game = Korvane::Entity::GameInfoEntityCodec::ReadText(R"({"id":"3f2504e0-4f89-11d3-9a0c-0305e82c3301"})");
    Call lobby;
    status.GetGameStatusInLobby(game, [&](const auto&) { lobby.done = lobby.success = true; }, Err(lobby));
    Wait(lobby);
    EXPECT_EQ(lobby.error, "Game not found");

    // Faults from the control API: an empty body and a 500.
    server().Script({{"path", "/supporting-service/api/clientinfo"}, {"action", "reply"}, {"status", 500}});
    Call fault;
    config.Get([&](const auto&) { fault.done = fault.success = true; }, Err(fault));
    Wait(fault);
    EXPECT_EQ(fault.error, "500 Internal Server Error");
}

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
        request.headers.Remove(c.without);
        request.body = R"({"handColor":"White","allowMarketingPermissions":"True"})";
        std::optional<int> status;
        std::string body;
        client->Send(request, [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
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
    account.DeleteUser(Ok(deleted), Err(deleted));
    Wait(deleted);
    EXPECT_TRUE(deleted.success) << deleted.error.value_or("<none>");
    EXPECT_EQ(prefs.Count(), 0u);
    auto users = server().Get("/identity/users");
    EXPECT_TRUE(users["users"].empty());
    auto sent = server().Requests("/identity-service/api/User");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["method"], "DELETE");
}

}  // namespace
