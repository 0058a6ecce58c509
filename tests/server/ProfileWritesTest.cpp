#include <gtest/gtest.h>

#include "server/gateway/AccountSettingsServerGateway.h"
#include "server/gateway/AvatarServerGateway.h"
#include "engine/media/ImageCodec.h"
#include "frame/entity/SpriteConfig.h"
#include "server/gateway/IPictureDownload.h"
#include "server/interactor/GetAvatar.h"
#include "server/interactor/SaveAvatar.h"
#include "server/interactor/SetHandType.h"
#include "server/interactor/SetMarketingMessages.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/server/ServerRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace {

using ServerTests::ServerRig;

// The error starts as "unset" so that a failure callback that passed no text (nullopt) can be told
// from one that did not run.
struct Result {
    bool success = false;
    std::optional<std::string> error = "unset";
};

// Holds one signed-in player and one gateway, built anew for every test, so a record changed in
// one test does not reach the next.
class ProfileWrites : public ::testing::Test {
protected:
    // Hand type 5 and consent true are the baseline the tests rely on: a settings write sends both
    // values together, and the one not being changed is taken from this record.
    ProfileWrites() {
        gateway.Setup(rig.api, user);
        user.user = Korvane::Entity::User{};
        rig.prefs.SetString("AccessToken", "acc");
        rig.api.SetCurrentTenantId("tenant-p");
        // The slash is deliberate: the upload test expects it escaped in the path, as user%2F1.
        user.user->UserId = "user/1";
        user.user->PlayerId = "player-1";
        user.user->HandType = 5;
        user.user->MarketingMessages = true;
    }
    // The returned callback refers to the Result, so that object has to live until its request has
    // been answered.
    std::function<void()> Ok(Result& r) {
        return [&r] { r.success = true; };
    }
    std::function<void(const std::optional<std::string>&)> Err(Result& r) {
        return [&r](const std::optional<std::string>& e) { r.error = e; };
    }

    // The rig and the user record are declared before the gateway that is set up with them, so
    // they are destroyed after it.
    ServerRig rig;
    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    Korvane::Gateway::AccountSettingsServerGateway gateway;
};

// No request here is answered, so the record keeps its baseline and the rows do not affect one
// another. The consent row sends "Black" from the stored hand type 5, and the row for hand type 3
// still sends "True" although the row before it asked for false. The e-mail row passes two
// addresses, but the body carries just the new one.
TEST_F(ProfileWrites, EachWriteSendsItsBodyWithTheCurrentTenantsSignedInHeaders) {
    struct Case {
        std::function<void(Korvane::Gateway::AccountSettingsServerGateway&)> call;
        const char* url;
        const char* body;
    } cases[] = {
        {[](auto& g) { g.AddFriendCode("Bob", {}, {}); }, "game-service/api/Player/friend-code", R"({"friendCode":"Bob"})"},
        {[](auto& g) { g.SetMarketingMessagesConsent(false, {}, {}); }, "game-service/api/Player/settings",
         R"({"handColor":"Black","allowMarketingPermissions":"False"})"},
        {[](auto& g) { g.SetHandType(3, {}, {}); }, "game-service/api/Player/settings",
         R"({"handColor":"Brown30Percent","allowMarketingPermissions":"True"})"},
        {[](auto& g) { g.SetHandType(9, {}, {}); }, "game-service/api/Player/settings",
         R"({"handColor":"Yellow","allowMarketingPermissions":"True"})"},
        {[](auto& g) { g.ChangeEmail("old@x.test", "new@x.test", {}, {}); }, "identity-service/api/user/email",
         R"({"email":"new@x.test"})"},
        {[](auto& g) { g.ChangePassword("a", "b", "c", {}, {}); }, "identity-service/api/user/password",
         R"({"playerId":"player-1","currentPassword":"a","newPassword":"b","repeatPassword":"c"})"},
        {[](auto& g) { g.ChangeDisplayName("Zed", {}, {}); }, "identity-service/api/user/displayName",
         R"({"displayName":"Zed"})"},
    };
    // Empty callbacks are passed throughout, so sending must work without them.
    for (const auto& c : cases) {
        c.call(gateway);
        const auto& r = rig.http.Last();
        EXPECT_EQ(r.method, Engine::HttpMethod::Put);
        EXPECT_EQ(r.url, std::string("https://api.korvane.test/") + c.url);
        EXPECT_EQ(r.body, c.body);
        EXPECT_EQ(r.headers.Get("x-tenant-id"), "tenant-p");
        EXPECT_EQ(r.headers.Get("Authorization"), "Bearer acc");
        EXPECT_EQ(r.headers.Get("Content-Type"), "application/json");
        EXPECT_TRUE(r.headers.Has("x-correlation-id") && r.headers.Has("x-parent-id"));
    }
}

// The callbacks read the record themselves and store what they saw. If a gateway called back first
// and updated afterwards, the flag would stay false even though the record ends up right.
TEST_F(ProfileWrites, SuccessUpdatesTheRecordBeforeTheCallback) {
    Result hand, consent, email, name;
    gateway.SetHandType(2, [&] { hand.success = user.user->HandType == 2; }, {});
    rig.http.Respond(0, 200, "{}");
    gateway.SetMarketingMessagesConsent(false, [&] { consent.success = !user.user->MarketingMessages; }, {});
    // A 204 without a body counts as success, as do the 200 answers without one below.
    rig.http.Respond(1, 204);
    gateway.ChangeEmail("x", "n@x.test", [&] { email.success = user.user->Email == "n@x.test"; }, {});
    rig.http.Respond(2, 200);
    gateway.ChangeDisplayName("Neo", [&] { name.success = user.user->DisplayName == "Neo"; }, {});
    rig.http.Respond(3, 200);
    EXPECT_TRUE(hand.success && consent.success && email.success && name.success);
}

// One write stands for each way of reporting: ChangeEmail hands the reply body on as it came,
// SetHandType gives a text worked out from the answer. With the same 400 body the first reports
// the whole JSON and the second "400 Bad Request".
TEST_F(ProfileWrites, FailureTextsPerVariant) {
    const std::string errorBody = R"({"title":"Nope","errors":{"email":["bad"]}})";
    struct Case {
        bool replyBody;  // the friend code, e-mail, password and display-name writes pass the body
        std::optional<int> status;
        // An empty optional means the failure callback ran without a text, which is what both
        // variants do when no response arrives.
        std::optional<std::string> error;
    } cases[] = {
        // The classified text: a nested error object does not read as a flat one, so code and reason.
        {false, 400, "400 Bad Request"},
        {true, 400, R"({"title":"Nope","errors":{"email":["bad"]}})"},
        {false, std::nullopt, std::nullopt},
        {true, std::nullopt, std::nullopt},
        {false, 500, "500 Internal Server Error"},
    };
    for (const auto& c : cases) {
        Result r;
        if (c.replyBody) {
            gateway.ChangeEmail("a", "b@x.test", Ok(r), Err(r));
        } else {
            gateway.SetHandType(1, Ok(r), Err(r));
        }
        // Earlier rows have left their requests in the count, so the newest one is at count minus
        // one.
        size_t i = rig.http.Count() - 1;
        if (c.status) {
            rig.http.Respond(i, *c.status, errorBody);
        } else {
            rig.http.FailNoResponse(i);
        }
        EXPECT_FALSE(r.success);
        EXPECT_EQ(r.error, c.error);
    }
    EXPECT_EQ(user.user->HandType, 5);  // unchanged by the failures
    EXPECT_EQ(user.user->Email, "");

    // A 401 on either variant is the expired sign-in: the soft reboot follows.
    Result expired;
    // The variant that passes the body reports the empty body of the 401 as an empty text, not as
    // nullopt. The reboot is checked before the next call, so this answer alone must have started
    // it.
    gateway.ChangeDisplayName("X", Ok(expired), Err(expired));
    rig.http.Respond(rig.http.Count() - 1, 401, "");
    EXPECT_EQ(expired.error, "");
    EXPECT_TRUE(rig.reboot.IsRebooting());
    Result expiredToo;
    // A reboot is already under way here, yet the failure still reaches its callback, now with the
    // classified text.
    gateway.SetHandType(1, Ok(expiredToo), Err(expiredToo));
    rig.http.Respond(rig.http.Count() - 1, 401, "");
    EXPECT_EQ(expiredToo.error, "Session expired");
}

// The event depends on two things, the new value being true and the server accepting it. Request 0
// succeeds with false and reports nothing, request 1 succeeds with true and reports once, request
// 2 asks for true but fails, so the count stays at 1.
TEST_F(ProfileWrites, MarketingConsentReportsOnlyWhenSwitchedOn) {
    Korvane::Interactor::SetMarketingMessages marketing;
    marketing.Setup(gateway, rig.bus);
    Korvane::Interactor::SetHandType handType;
    handType.Setup(gateway);
    std::optional<std::string> failure = "unset";
    marketing.Set(false, [&](const std::optional<std::string>& e) { failure = e; });
    rig.http.Respond(0, 200);
    EXPECT_EQ(rig.events.Count(), 0u);
    marketing.Set(true, {});
    rig.http.Respond(1, 200);
    EXPECT_TRUE(rig.events.HasWith("SU-MarketingMessageOn", Korvane::Entity::Telemetry::TelemetryEventType::Ui,
                                   "parameterValue", "SU-MarketingMessageOn"));
    marketing.Set(true, [&](const std::optional<std::string>& e) { failure = e; });
    rig.http.Respond(2, 400, R"({"title":"Bad"})");
    // A flat object with just a title gives that title as the text, unlike the nested error object
    // in FailureTextsPerVariant, which falls back to code and reason.
    EXPECT_EQ(failure, "Bad");
    EXPECT_EQ(rig.events.Count("SU-MarketingMessageOn"), 1u);
    bool ok = false;
    handType.Set(4, [&] { ok = true; }, {});
    EXPECT_NE(rig.http.Last().body.find("Brown60Percent"), std::string::npos);
    rig.http.Respond(3, 200);
    EXPECT_TRUE(ok);
}

// Records each address with its byte limit and leaves the answer to the test, which calls pending
// itself. There is room for one callback: a second GetPicture replaces the first, so a test has to
// answer before it causes another download.
class FakeDownload final : public Korvane::Gateway::IPictureDownload {
public:
    std::vector<std::pair<std::string, int64_t>> downloads;
    std::function<void(Engine::TexturePtr)> pending;
    void GetPicture(const std::string& url, int64_t maxBytes, std::function<void(Engine::TexturePtr)> callback) override {
        downloads.emplace_back(url, maxBytes);
        pending = std::move(callback);
    }
};

// The order matters because an unknown id falls back to the first entry, avatar1. The textures
// carry their id as name so that a test can tell which one it was given.
Korvane::Entity::SpriteConfig Sprites() {
    Korvane::Entity::SpriteConfig sprites;
    for (const char* id : {"avatar1", "avatar3"}) {
        auto texture = Engine::Texture::Create(8, 8);
        texture->SetName(id);
        sprites.defaultAvatarsByUrl.push_back({id, texture});
    }
    return sprites;
}

// The first half covers how an address is resolved, the second how the gateway keeps the local
// user's picture and announces it.
TEST_F(ProfileWrites, AvatarAddressesAndTheHeldPicture) {
    auto sprites = Sprites();
    FakeDownload download;
    Korvane::Interactor::GetAvatar getAvatar;
    getAvatar.Setup(sprites, download);
    std::vector<std::string> seen;
    auto ok = [&](Engine::TexturePtr p) { seen.push_back(p ? "picture " + p->Name() : "none"); };
    auto err = [&](const std::optional<std::string>& e) { seen.push_back("error " + e.value_or("<none>")); };
    // Four kinds of address: an empty one fails, a known id gives its built-in picture, a web
    // address goes to the download, and an unknown id gives the first built-in picture. Three are
    // answered within the call, so the downloaded one comes last in the list although it was asked
    // third.
    getAvatar.Get("", ok, err);
    getAvatar.Get("avatar3", ok, err);
    getAvatar.Get("https://cdn.test/a.png", ok, err);
    getAvatar.Get("unknown-id", ok, err);  // the first built-in avatar
    ASSERT_EQ(download.downloads.size(), 1u);
    EXPECT_EQ(download.downloads[0].second, 100000);
    // A download that ends without a picture becomes an error, not a success with a null texture.
    download.pending(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"error Avatar url is missing.", "picture avatar3", "picture avatar1",
                                              "error Image retrieved for avatar is null"}));

    Korvane::Gateway::AvatarServerGateway avatars;
    avatars.Setup(user, getAvatar, sprites, rig.api);
    TestSupport::StreamRecorder<Engine::Unit> changed(avatars.OnAvatarChanged());
    // The address has to be in the record before the picture is asked for, since the call itself
    // takes none.
    user.user->AvatarUrl = "https://cdn.test/me.png";
    int got = 0;
    avatars.GetLocalUserAvatar([&](Engine::TexturePtr) { ++got; }, {});
    auto downloaded = Engine::Texture::Create(4, 4);
    download.pending(downloaded);
    EXPECT_EQ(avatars.LocalUserAvatar(), downloaded);
    EXPECT_EQ(changed.Count(), 1u);
    // The first callback added 1 and this one adds 10 for the same texture or 100 for another, so
    // 11 proves both ran and the held picture came back.
    avatars.GetLocalUserAvatar([&](Engine::TexturePtr p) { got += p == downloaded ? 10 : 100; }, {});
    EXPECT_EQ(got, 11);  // the second one answered at once from memory
    // The two downloads are a.png from the first half and me.png, so the second request for the
    // local picture caused none. It announced no change either.
    EXPECT_EQ(download.downloads.size(), 2u);
    EXPECT_EQ(changed.Count(), 1u);
    avatars.ClearAvatar();
    EXPECT_EQ(avatars.LocalUserAvatar(), nullptr);
}

// Follows one upload from the interactor to the bytes on the wire, then compares three endings: an
// error status, no connection, and a success without callbacks.
TEST_F(ProfileWrites, AvatarUploadIsAMultipartPutAndAnyAnswerKeepsThePicture) {
    auto sprites = Sprites();
    FakeDownload download;
    Korvane::Interactor::GetAvatar getAvatar;
    getAvatar.Setup(sprites, download);
    Korvane::Gateway::AvatarServerGateway avatars;
    avatars.Setup(user, getAvatar, sprites, rig.api);
    Korvane::Interactor::SaveAvatar save;
    save.Setup(avatars);
    TestSupport::StreamRecorder<Engine::Unit> changed(avatars.OnAvatarChanged());
    auto photo = Engine::Texture::Create(600, 400);

    Result r;
    save.Save(photo, Ok(r), Err(r));
    ASSERT_EQ(rig.http.Count(), 1u);
    const auto& call = rig.http.Calls()[0];
    EXPECT_TRUE(call.webRequest);  // the plain web request: no hook, no global timeouts
    const auto& request = *call.request;
    EXPECT_EQ(request.method, Engine::HttpMethod::Put);
    EXPECT_EQ(request.url, "https://api.korvane.test/identity-service/api/User/register/user%2F1/profile-image");
    // Just these two headers are set by the gateway. The JSON content type of the other writes is
    // absent, as the body is multipart.
    EXPECT_EQ(request.headers.Size(), 2u);
    EXPECT_EQ(request.headers.Get("Authorization"), "Bearer acc");
    EXPECT_EQ(request.headers.Get("x-tenant-id"), "tenant-p");
    ASSERT_EQ(request.multipart.size(), 1u);
    EXPECT_EQ(request.multipart[0].name, "file");
    EXPECT_EQ(request.multipart[0].fileName, "av.jpg");
    EXPECT_EQ(request.multipart[0].contentType, "image/jpg");
    const auto& bytes = request.multipart[0].bytes;
    // The bytes are decoded again instead of compared, so the test holds whatever the encoder's
    // exact output is.
    auto decoded = Engine::ImageCodec::Decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    ASSERT_TRUE(decoded.texture) << decoded.error;  // a JPEG of the picture scaled to 300 by 300
    EXPECT_EQ(Engine::ImageCodec::Sniff(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size())),
              Engine::ImageFormat::Jpeg);
    // The source is 600 by 400, so both sides are set to 300 and the proportions are not kept.
    EXPECT_EQ(decoded.texture->Width(), 300);
    EXPECT_EQ(decoded.texture->Height(), 300);
    // An answer with status 500 still counts as success here: the picture is kept and the change
    // announced. Other writes in these tests report a 500 as a failure.
    rig.http.Respond(0, 500, "server trouble");
    EXPECT_TRUE(r.success);
    EXPECT_EQ(avatars.LocalUserAvatar(), photo);  // the picture given, not the resized bytes
    EXPECT_EQ(changed.Count(), 1u);
    EXPECT_FALSE(rig.reboot.IsRebooting());

    Result offline;
    // Without any answer the transport's text reaches the failure callback and the earlier picture
    // stays in place.
    avatars.SetLocalUserAvatar(Engine::Texture::Create(2, 2), Ok(offline), Err(offline));
    rig.http.FailNoResponse(1, "Couldn't connect to server");
    EXPECT_EQ(offline.error, "Couldn't connect to server");
    EXPECT_EQ(avatars.LocalUserAvatar(), photo);
    // The registration screen passes no callbacks.
    avatars.SetLocalUserAvatar(Engine::Texture::Create(2, 2), nullptr, nullptr);
    // Handling the answer must cope with null callbacks. The second change comes from this upload,
    // as the one that failed offline announced nothing.
    rig.http.Respond(2, 200);
    EXPECT_EQ(changed.Count(), 2u);
}

}  // namespace

#include "engine/media/ImageCodec.h"
#include "server/gateway/PictureDownload.h"

namespace {

// Request indexes show the attempts: 0 to 2 belong to a.png, 3 to 5 to b.png and 6 to c.png.
TEST(PictureDownloadTest, ThreeAttemptsAByteLimitAndAMinimumSize) {
    ServerTests::ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::PictureDownload download;
    download.Setup(rig.http);
    auto png = Engine::ImageCodec::EncodePng(*Engine::Texture::Create(64, 64));
    ASSERT_TRUE(png);
    std::string picture(png->begin(), png->end());
    while (picture.size() < 600) picture += std::string(1, '\0');  // trailing bytes after the image end

    std::vector<std::string> got;
    auto record = [&](Engine::TexturePtr p) { got.push_back(p ? std::to_string(p->Width()) : "none"); };
    // A scheme that is not accepted is refused before any request is made, and the callback still
    // runs, with no picture.
    download.GetPicture("ftp://cdn.test/a.png", 100, record);
    EXPECT_EQ(rig.http.Count(), 0u);
    EXPECT_TRUE(log.Contains("[PictureDownload] Invalid url for avatar: ftp://cdn.test/a.png"));

    download.GetPicture("https://cdn.test/a.png", 100000, record);
    ASSERT_EQ(rig.http.Count(), 1u);
    EXPECT_TRUE(rig.http.Calls()[0].webRequest);
    EXPECT_EQ(rig.http.Last().timeoutSeconds, 20);
    EXPECT_EQ(rig.http.Last().maxResponseBytes, 100000u);
    // A timeout and a 503 each lead to another attempt, sent before the answering call returns, so
    // index 1 and then 2 exist at once. The third attempt brings the picture.
    rig.http.FailTimeout(0);
    rig.http.Respond(1, 503);
    rig.http.Respond(2, 200, picture);
    download.GetPicture("https://cdn.test/b.png", 100000, record);
    // Three failures use up the attempts, and the callback then runs once with no picture.
    for (size_t i = 3; i < 6; ++i) rig.http.FailNoResponse(i);
    download.GetPicture("https://cdn.test/c.png", 100000, record);
    // A 300-byte answer is given up on at once: the count stays at 7, so a successful status with
    // unusable content is not tried again.
    rig.http.Respond(6, 200, std::string(300, 'x'));
    EXPECT_EQ(rig.http.Count(), 7u);
    // In order: the refused address, a.png with its width of 64, b.png and c.png.
    EXPECT_EQ(got, (std::vector<std::string>{"none", "64", "none", "none"}));
}

}  // namespace
