/*
 * Runs the home app against a devserver and changes the player's account through the dashboard's
 * settings views. The fixture signs a known device in and waits for the dashboard, since the views
 * the tests use are looked up beneath it. A change is judged from two sides: the toast or view
 * tells what the app believes, and the claims read back from the server tell what was stored.
 * Setting up other accounts with a taken name or address provokes the refusals. Server replies
 * arrive while the loop is pumped, so results are waited for before they are checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/media/Texture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/friends/ReferralDisplayer.h"
#include "home/delivery/settings/CameraPictureTaker.h"
#include "home/delivery/settings/ChangeEmailView.h"
#include "home/delivery/settings/ChangePasswordView.h"
#include "home/delivery/settings/CustomiseView.h"
#include "home/delivery/settings/SettingsView.h"
#include "server/gateway/IUserGateway.h"
#include "tests/home/StartUpRig.h"

namespace HomeTests {
namespace {

// The run's own app on devserver: what the customise page, the forms and the friend-code panel change reaches
// the player's account there.
class ProfileRoadTest : public StartUpRig {
protected:
    // Both the identity setting and the stored preference have to be in place before Start,
    // because the splash acts on them while it runs. The ASSERT matters here: after a fatal
    // failure in SetUp, GoogleTest skips the test body, which could do nothing without the
    // dashboard.
    void SetUp() override {
        StartUpRig::SetUp();
        server.Post("/identity", {{"autoRegister", true}});
        StoreBeforeStart({{"AskedPush", "1"}});  // asked before: the splash goes on to the dashboard
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
        loop.Step(1);
    }
    template <class T>
    static T& Part() {
        auto* part = View("DashboardView")->Object().GetComponentInChildren<T>(true);
        EXPECT_NE(part, nullptr);
        return *part;
    }
    Korvane::Gateway::IUserGateway& Users() { return App().Get<Korvane::Gateway::IUserGateway>(); }
    // Gives an empty string while no toast is shown, so text left over from a hidden toast never
    // satisfies a wait. The cast to a reference throws std::bad_cast if the app is bound to
    // another IShowToast.
    std::string Toast() {
        auto& toast = dynamic_cast<Korvane::Delivery::ToastView&>(App().Get<Korvane::Interactor::IShowToast>());
        return toast.IsToastShown() ? toast.Text() : std::string();
    }
    // Matches a part of the toast, so markup around the sentence does no harm. An empty text would
    // match at once, even with no toast.
    bool ToastSays(const std::string& text) { return Toast().find(text) != std::string::npos; }
    // The claims devserver holds for the account of that display name.
    nlohmann::json Claims(const std::string& displayName) {
        // Asks the server anew on each call, so a wait built on this sees changes as they are
        // stored. The first user with the name wins; without a match the result is a JSON null,
        // which callers can test with is_null().
        const nlohmann::json all = server.Get("/identity/users");
        for (const auto& user : all["users"]) {
            if (user["claims"]["zelk.claim.profile.user.displayName"] == displayName) return user["claims"];
        }
        return nullptr;
    }
    // Inside this template View names the type parameter and hides the rig's View() function,
    // hence ViewAs. The loop runs on for 1.5 seconds after the segue before the form is fetched by
    // name.
    template <class View>
    View& OpenForm(Korvane::Delivery::Views::UISegue* segue, const char* name) {
        segue->Perform();
        loop.Step(1.5);
        return *ViewAs<View>(name);
    }
};

TEST_F(ProfileRoadTest, NameColourAndAvatarChangesReachTheAccount) {
    auto& customise = Part<Korvane::Delivery::Views::CustomiseView>();
    customise.displayName->SetText("Renamed Ada");
    customise.OnDisplayNameChanged();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Your username was changed successfully!"); })) << logs.AllText();
    customise.selectHandColor(4);
    ASSERT_TRUE(PumpUntil([&] { return customise.CurrentColor() == 4; })) << logs.AllText();
    customise.cameraPictureTaker->ReceiveTexture(Engine::Texture::Create(640, 480));
    // No toast is awaited for the picture, so the server is polled until the photo claim holds an
    // upload path. The null test has to come before the lookup: reading a string out of a JSON
    // null throws.
    ASSERT_TRUE(PumpUntil([this] { return Users().User() && !Claims("Renamed Ada").is_null() &&
                                          Claims("Renamed Ada")["zelk.claim.profile.photo"].get<std::string>().find(
                                              "/profile-image") != std::string::npos; }))
        << logs.AllText();
    const auto claims = Claims("Renamed Ada");
    // The earlier wait saw colour 4 in the view; this shows that it was stored as well, and that
    // the avatar change which came after it left it in place.
    EXPECT_EQ(claims["zelk.claim.profile.user.handColor"], "Brown60Percent");

    // A name another player holds is refused and the field shows the profile's name again.
    server.Post("/identity/users", {{"deviceId", "other-device"},
                                    {"claims", {{"zelk.claim.profile.user.displayName", "Bea"}}}});
    customise.displayName->SetText("Bea");
    customise.OnDisplayNameChanged();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Invalid username. Please try again."); })) << logs.AllText();
    EXPECT_NE(customise.displayName->GetText(), "Bea");
}

TEST_F(ProfileRoadTest, TheEmailAndPasswordFormsChangeTheAccountAndTellRefusals) {
    auto& settings = Part<Korvane::Delivery::Views::SettingsView>();
    // Kept as a copy because the profile is refreshed below, while this name goes on serving as
    // the key for finding the account.
    const std::string name = Users().User()->DisplayName;
    // An address the form's pattern takes, read into the profile.
    const nlohmann::json all = server.Get("/identity/users");
    for (const auto& user : all["users"]) {
        if (user["claims"]["zelk.claim.profile.user.displayName"] != name) continue;
        // Posting under the account's own deviceId changes that account, whereas the post for
        // other-device further down concerns a different player.
        server.Post("/identity/users",
                    {{"deviceId", user["deviceId"]},
                     {"claims", {{"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress", "ada@example.com"}}}});
    }
    // The address was changed behind the app's back, so the app's profile has to be read again
    // before Email can be compared and typed into the form.
    bool read = false;
    Users().RefreshAccountData([&] { read = true; }, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return read; }));
    const std::string email = Users().User()->Email;
    ASSERT_EQ(email, "ada@example.com");
    server.Post("/identity/users", {{"deviceId", "other-device"},
                                    {"claims", {{"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress",
                                                 "taken@example.test"}}}});

    auto& form = OpenForm<Korvane::Delivery::Views::ChangeEmailView>(settings.segueToChangeEmailView, "ChangeEmailView");
    form.currentEmailInput->SetText(email);
    form.newEmailInput->SetText("taken@example.test");
    form.SaveChanges();
    // The failure message prints the form's two validity flags and the requests received, which
    // tells an address the form itself turned down from one the server refused.
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Email is already taken. Please try again."); }))
        << Toast() << " / " << form.CurrentValid() << form.NewValid() << " / "
        << server.Requests("/identity-service/api/user/email").dump();
    // The current address still stands in its field from the refused attempt, so replacing the new
    // one is enough to try again.
    form.newEmailInput->SetText("renamed@example.test");
    form.SaveChanges();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Your email was changed successfully!"); })) << logs.AllText();
    EXPECT_EQ(Claims(name)["http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress"],
              "renamed@example.test");
    loop.Step(1.5);

    // Gives the account a known password, so that the first attempt below fails for its current
    // password alone: the new one and its confirmation match.
    server.Post("/account/password", {{"displayName", name}, {"password", "first-secret"}});
    auto& password =
        OpenForm<Korvane::Delivery::Views::ChangePasswordView>(settings.segueToChangePasswordView, "ChangePasswordView");
    password.currentPasswordInput->SetText("wrong-secret");
    password.newPasswordInput->SetText("second-secret");
    password.confirmPasswordInput->SetText("second-secret");
    password.SaveChanges();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Your password was incorrect. Please try again."); }))
        << logs.AllText();
    password.currentPasswordInput->SetText("first-secret");
    password.SaveChanges();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Your password was changed successfully!"); })) << logs.AllText();
    // All the passwords typed here contain "secret", so one search covers them. New test passwords
    // should keep that word, or this check would miss them.
    EXPECT_FALSE(logs.Contains("secret")) << "no password reaches the log";
}

TEST_F(ProfileRoadTest, AFriendCodeAddsAGoldenLifeAndLocksThePanelUntilTheExpiry) {
    server.Post("/identity/users", {{"deviceId", "friend-device"},
                                    {"claims", {{"zelk.claim.profile.user.displayName", "Bea"}}}});
    // The lock is checked while the expiry is still ahead, so the time given has to outlast the
    // steps up to that check.
    server.Post("/friend-code", {{"seconds", 120}});
    const std::string name = Users().User()->DisplayName;
    const int lives = Users().User()->ExtraLives;
    auto& settings = Part<Korvane::Delivery::Views::SettingsView>();
    auto& referral = Part<Korvane::Delivery::Settings::ReferralDisplayer>();
    // The starting position is fixed first so that the later one proves a move: from -1310 to
    // -1015, which is 295 units.
    ASSERT_FLOAT_EQ(settings.bottomLayout->LocalPosition().y, -1310);

    // More unknown names can be added to this list; every one goes through the whole round of
    // Apply, text and Save.
    for (const char* unknown : {"Nobody Of That Name"}) {
        referral.Apply();
        loop.Step(0.4);
        referral.referralInput->SetText(unknown);
        referral.Save();
        ASSERT_TRUE(PumpUntil([this] { return ToastSays("Referral username is not valid"); })) << logs.AllText();
    }
    referral.Apply();
    loop.Step(0.4);
    referral.referralInput->SetText("Bea");
    referral.Save();
    ASSERT_TRUE(PumpUntil([this] { return ToastSays("Referral username accepted"); })) << logs.AllText();
    // The lives were counted before both attempts, so one more than that also shows that the
    // refused name granted nothing.
    EXPECT_EQ(Users().User()->ExtraLives, lives + 1);
    EXPECT_TRUE(Users().User()->UsedReferral);
    EXPECT_FALSE(referral.referralButton->Interactable()) << "locked while the expiry is ahead";
    EXPECT_EQ(referral.applyReferralCodeText->GetText(), "Bea");
    EXPECT_FLOAT_EQ(settings.bottomLayout->LocalPosition().y, -1015);
    EXPECT_EQ(Claims(name)["zelk.claim.profile.user.usedReferral"], "true");
}

}  // namespace
}  // namespace HomeTests
