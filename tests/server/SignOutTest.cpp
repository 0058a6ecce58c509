/*
 * Checks what logging out and deleting the account clear on the device, using a scripted HTTP rig
 * and fake user and avatar gateways. Logout works locally and finishes before the call returns,
 * while deletion waits for the server's answer and clears after a success. The fixture starts
 * signed in with data in each store, so both clearing and leaving alone can be seen.
 */
#include <gtest/gtest.h>

#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/IAvatarGateway.h"
#include "server/interactor/DeleteUser.h"
#include "server/interactor/Logout.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"

namespace {

using TestSupport::RestRig;

// Holds one texture in memory. Its get and set methods drop their callbacks, so code that waits
// for them would not finish.
class FakeAvatarGateway final : public Korvane::Gateway::IAvatarGateway {
public:
    const Engine::TexturePtr& LocalUserAvatar() const override { return avatar; }
    void GetLocalUserAvatar(std::function<void(Engine::TexturePtr)>, std::function<void(const std::optional<std::string>&)>) override {}
    void SetLocalUserAvatar(Engine::TexturePtr, std::function<void()>, std::function<void(const std::optional<std::string>&)>) override {}
    const Engine::Observable<Engine::Unit>& OnAvatarChanged() const override { return changed; }
    void ClearAvatar() override {
        // Thrown before the reset, so the avatar survives the failure.
        if (throwOnClear) throw std::runtime_error("avatar store broke");
        avatar.reset();
    }
    Engine::TexturePtr avatar = Engine::Texture::Create(2, 2);
    bool throwOnClear = false;
    Engine::Subject<Engine::Unit> changed;
};

class SignOut : public ::testing::Test {
protected:
    SignOut() {
        account.Setup(rig.api, rig.settings);
        logout.Setup(user, avatars, account, rig.bus);
        deletion.Setup(user, avatars, account, rig.bus);
        user.SignIn("p", "u", "Ann");
        rig.prefs.SetString("AccessToken", "acc");
        rig.prefs.SetString("RefreshToken", "ref");
        // Entries that are not tokens, so a count of 0 later shows that the whole store was
        // emptied.
        rig.prefs.SetString("lobbyDataForRecover", "{}");
        rig.prefs.SetInt("IsMusicActive", 0);
        // Signs the gateway in without sending a request, which the logout test relies on when it
        // expects none.
        account.AutoLoginSucceeded();
    }
    RestRig rig;
    TestSupport::LogCapture log;
    TestSupport::FakeUserGateway user;
    FakeAvatarGateway avatars;
    Korvane::Gateway::AccountServerGateway account;
    Korvane::Interactor::Logout logout;
    Korvane::Interactor::DeleteUser deletion;
};

TEST_F(SignOut, LogoutForgetsThePlayerAndEveryStoredPreference) {
    bool done = false;
    logout.LogoutUser([&] { done = true; });
    EXPECT_TRUE(done);
    EXPECT_EQ(*user.User(), Korvane::Entity::User{});
    EXPECT_EQ(avatars.LocalUserAvatar(), nullptr);
    EXPECT_TRUE(rig.events.HasWith("ResetTracking", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                   "actionParameter", "Logout"));
    EXPECT_EQ(rig.prefs.Count(), 0u);
    EXPECT_FALSE(account.IsSignedIn());
    EXPECT_FALSE(account.CanAutoLogin());
    EXPECT_EQ(rig.http.Count(), 0u);
}

TEST_F(SignOut, ALocalErrorStopsTheSignOutAndIsLogged) {
    // The exception does not reach the test: it is logged, the done callback stays silent and the
    // later steps are skipped.
    avatars.throwOnClear = true;
    bool done = false;
    logout.LogoutUser([&] { done = true; });
    EXPECT_FALSE(done);
    EXPECT_TRUE(log.Contains("avatar store broke"));
    EXPECT_GT(log.Count(Engine::LogType::Error), 0u);
    EXPECT_EQ(rig.prefs.GetString("RefreshToken"), "ref");  // stopped before the preferences went
}

TEST_F(SignOut, DeletionClearsOnlyAfterTheServerAgreed) {
    // Starts as text because nullopt is a real result, meaning no response; "unset" shows that the
    // callback has not run.
    std::optional<std::string> failure = "unset";
    bool done = false;
    deletion.Delete([&] { done = true; }, [&](const std::optional<std::string>& e) { failure = e; });
    // The index counts requests in sending order: 0 is refused, 1 gets no response and 2 succeeds.
    rig.http.Respond(0, 401);
    EXPECT_EQ(failure, "Session expired");
    EXPECT_FALSE(done);
    EXPECT_TRUE(rig.reboot.IsRebooting());
    EXPECT_EQ(user.User()->DisplayName, "Ann");
    EXPECT_NE(avatars.LocalUserAvatar(), nullptr);
    EXPECT_EQ(rig.prefs.GetString("lobbyDataForRecover"), "{}");
    EXPECT_EQ(rig.events.Count("ResetTracking"), 0u);

    failure = "unset";
    deletion.Delete([&] { done = true; }, [&](const std::optional<std::string>& e) { failure = e; });
    rig.http.FailNoResponse(1);
    EXPECT_EQ(failure, std::nullopt);

    // The two failures before do not block another attempt.
    deletion.Delete([&] { done = true; }, [&](const std::optional<std::string>& e) { failure = e; });
    rig.http.Respond(2, 200);
    EXPECT_TRUE(done);
    EXPECT_TRUE(rig.events.HasWith("ResetTracking", Korvane::Entity::Telemetry::TelemetryEventType::Action,
                                   "actionParameter", "PS-UserDeleteComplete"));
    EXPECT_EQ(*user.User(), Korvane::Entity::User{});
    EXPECT_EQ(avatars.LocalUserAvatar(), nullptr);
    EXPECT_EQ(rig.prefs.Count(), 0u);
    EXPECT_FALSE(account.IsSignedIn());
}

}  // namespace
