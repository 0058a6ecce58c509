/*
 * Drives the whole client start against the devserver and checks which screen it ends on, which
 * token grants it sent and how often the dashboard-loaded signal fired. Server state is posted and
 * preferences are stored before Start, because Start builds the client and loads the Boot scene at
 * once. After that PumpUntil runs frames in step with real time until a condition holds, and
 * Settle gives requests on the wire time to arrive while no game time passes. Stop destroys the
 * client and clears the recorded signals, but the data folder and the server's request log live
 * on, so a test can start the app several times and compare the runs.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/device/DeviceIdentifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/interactor/IShowToast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "home/delivery/NoticeView.h"
#include "home/delivery/SplashView.h"
#include "server/gateway/TokenStore.h"
#include "tests/home/StartUpRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::NoticeView;
using Korvane::Delivery::Views::SplashView;
using Korvane::Gateway::TokenStore;

// Adds to the rig the end condition shared by the successful roads, typed access to two views and
// a way to age the stored access token between two starts.
class StartUpRoadTest : public StartUpRig {
protected:
    // A signed-in player moves on: to the push-permission screen on a device never asked about it, else to the
    // dashboard.
    bool ReachesDashboard() { return PumpUntil([] { return Reached("DashboardView") || Reached("PushNotificationsView"); }); }
    // Looked up afresh on each call, so a pointer from before Stop is not carried into the next
    // start. The result is null when no such view is loaded or it has another type, so assert on
    // it first where that can happen.
    SplashView* Splash() { return ViewAs<SplashView>("SplashView"); }
    NoticeView* Notice() { return ViewAs<NoticeView>("NoticeView"); }
    // The next automatic sign-in must renew the access token with the refresh-token grant.
    void ExpireStoredAccessToken() {
        // Opens the same preferences the client uses, so call it between Stop and the next Start.
        Engine::SqlitePreferences preferences(Engine::SqlitePreferences::DefaultPath());
        // Only the expiry is overwritten. The refresh token stays stored, which is what leaves the
        // next sign-in something to renew with.
        preferences.SetInt(TokenStore::AccessTokenExpireTimeKey, 1);
        preferences.Save();
    }
};

TEST_F(StartUpRoadTest, AFreshFolderFetchesTheConfigurationSignsInByIdentifierAndFiresOneSignalBeforeTheSegue) {
    server.Post("/identity", {{"autoRegister", true}});
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    // ReachesDashboard returns as soon as the target screen shows and the router is gone, when the
    // splash may still be on its way out. The extra second lets it finish before it is expected
    // hidden.
    loop.Step(1);

    EXPECT_EQ(Requests("/supporting-service/api/clientinfo"), 1u);
    EXPECT_EQ(Grants(), std::vector<std::string>{"password"}) << "no token stored: the device identifier";
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(dashboardShownAtSignal.size(), 1u);
    EXPECT_FALSE(dashboardShownAtSignal[0]) << "the signal comes before the dashboard shows";
    // Both are expected together: the splash left by its animation, and it is hidden by now.
    EXPECT_TRUE(Splash()->IsAnimatingOut());
    EXPECT_FALSE(Shown("SplashView"));
    EXPECT_TRUE(Shown("PushNotificationsView")) << "never asked: the push-permission screen comes first";
    EXPECT_FALSE(Shown("DashboardView"));
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u) << logs.AllText();
}

TEST_F(StartUpRoadTest, ADeviceAskedAboutPushGoesStraightToTheDashboardAndCountsTheSignInDown) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    EXPECT_FALSE(Shown("PushNotificationsView"));
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
    // The client is destroyed before the preferences are opened again, so the value read is the
    // one the finished run left in the store.
    Stop();
    Engine::SqlitePreferences preferences(Engine::SqlitePreferences::DefaultPath());
    // The default of 0 would come back if nothing had been written, so -1 shows that the count was
    // stored: 0 less one sign-in.
    EXPECT_EQ(preferences.GetInt("loginCount", 0), -1) << "one sign-in fewer before the screen is due again";
}

// Three further starts follow the first on one data folder. The server is not reset between them,
// so Grants() grows over all the runs, and each comparison lists the whole history up to that
// point.
TEST_F(StartUpRoadTest, TheNextRunSignsInWithTheStoredTokenAndAnotherVersionWipesIt) {
    server.Post("/identity", {{"autoRegister", true}});
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    Stop();

    // A still valid access token is used as it is; an expired one is renewed with the refresh token.
    const size_t profileReads = Requests("/connect/userinfo");
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    // Still only the entry of the first run: another token request would have been appended. The
    // rise in userinfo reads is the evidence that this run signed in at all.
    EXPECT_EQ(Grants(), std::vector<std::string>{"password"});
    EXPECT_GT(Requests("/connect/userinfo"), profileReads);
    // One and not two, since Stop emptied the list after the first run.
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
    Stop();
    ExpireStoredAccessToken();
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    EXPECT_EQ(Grants(), (std::vector<std::string>{"password", "refresh_token"}));
    Stop();

    // The last run was of another version: the stored token is gone before anything reads it.
    StoreBeforeStart({{"LastVersion", "0.9.9"}});
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    // The token renewed by the run before would still have been usable, so without the wipe no
    // third grant would appear. That it is "password" and not "refresh_token" shows that the
    // refresh token went too.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"password", "refresh_token", "password"}));
}

TEST_F(StartUpRoadTest, ASignInThatResumesAContestLeavesTheSplashWithoutGoingOnToTheDashboard) {
    server.Post("/identity", {{"autoRegister", true}});
    // The app was closed in a contest's lobby countdown, and the server still holds that lobby open: the resumed
    // lobby stays. (A contest the server no longer knows makes the lobby reboot the app, whose next sign-in then
    // goes on to the dashboard as it should, sooner or later depending on how quickly the server answers.)
    const std::string gameId = "5b0c9f0e-3c1d-4c43-9a4e-2f1f7d1c9a01";
    const std::string lobbyId = "0d5e1a57-8c1b-4b7e-9f34-6a0f1c2b3d45";
    // The server's contest and the stored lobby below must carry the same two ids, or the lobby to
    // resume would be one the server does not know.
    server.Post("/game/contest", {{"gameId", gameId}, {"lobbyId", lobbyId}});
    const nlohmann::json lobby = {{"Id", gameId},
                                  {"TenantId", "korvane"},
                                  {"LobbyInfo", {{"Id", lobbyId}, {"DurationInSeconds", 600}}},
                                  {"Date", "2026-12-26T12:10:00Z"}};
    StoreBeforeStart({{"AskedPush", "1"}, {"lobbyDataForRecover", lobby.dump()}});
    Start();
    // A resumed contest leads to neither of the screens ReachesDashboard waits for, so the log
    // line serves as the sign that the recovery has begun.
    ASSERT_TRUE(PumpUntil([this] { return logs.Contains("Will try to recover as it was in countdown"); }))
        << logs.AllText();
    EXPECT_TRUE(logs.Contains("Resuming a contest; the dashboard is not shown")) << logs.AllText();
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u) << "the signal still fires";
    // That a screen does not appear cannot be waited for. Late answers get time to arrive, two
    // seconds of frames follow in which a segue could run, and answers to whatever that set off
    // get time as well.
    Settle();
    loop.Step(2);
    Settle();
    EXPECT_FALSE(Reached("DashboardView"));
    EXPECT_FALSE(Reached("PushNotificationsView"));
    EXPECT_FALSE(logs.Contains("Reset and Reboot")) << logs.AllText();
}

TEST_F(StartUpRoadTest, ARefusedRefreshTokenFallsThroughToTheDeviceIdentifier) {
    server.Post("/identity", {{"autoRegister", true}});
    // The current version is stored along with the token, because a differing "LastVersion" wipes
    // the stored token before it is read and no refresh would be tried.
    StoreBeforeStart({{TokenStore::RefreshTokenKey, "refused-refresh-token"}, {"LastVersion", SplashView::AppVersion()}});
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    // The order matters: the stored token is tried first, and the identifier only after the
    // refusal.
    EXPECT_EQ(Grants(), (std::vector<std::string>{"refresh_token", "password"})) << logs.AllText();
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
}

TEST_F(StartUpRoadTest, AnUnknownDeviceWaitsOnTheSplashWithTheGetStartedButtonActive) {
    server.Post("/identity", {{"autoRegister", false}});
    Start();
    // The count rises when the server receives the request, not when the client has its answer.
    // Settle brings the refusal in, and the two seconds after it would let a wrongly started fade
    // become visible to the checks below.
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 1; }));
    Settle();
    loop.Step(2);

    SplashView* splash = Splash();
    ASSERT_NE(splash, nullptr);
    EXPECT_TRUE(splash->IsVisible());
    EXPECT_FALSE(splash->IsAnimatingOut());
    ASSERT_NE(splash->getStartedButton, nullptr);
    EXPECT_TRUE(splash->getStartedButton->IsInteractable());
    // Full alpha in every group shows that no fade has begun, not even a partial one.
    for (auto* group : splash->objectsToFade) EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(dashboardShownAtSignal.empty());
    EXPECT_FALSE(Shown("DashboardView"));
}

TEST_F(StartUpRoadTest, AnIdentifierThatCouldNotBeStoredIsNeverUsedToSignIn) {
    // It would last this run only, and an account bound to it would be lost with it.
    server.Post("/identity", {{"autoRegister", true}});
    // A directory under the identifier's file name makes writing that file fail, while the rest of
    // the data folder stays writable.
    std::filesystem::create_directory(data.Path() / Engine::DeviceIdentifier::FileName);
    Start();
    ASSERT_TRUE(PumpUntil([this] { return logs.Contains("Unsupported DeviceId"); })) << logs.AllText();
    auto& toast = dynamic_cast<Korvane::Delivery::ToastView&>(App().Get<Korvane::Interactor::IShowToast>());
    EXPECT_TRUE(toast.IsToastShown());
    EXPECT_EQ(Engine::RichText::StripTags(toast.Text()), "Can't get device identifier");
    Settle();
    loop.Step(2);
    // A sign-in by identifier would show up here as a "password" grant.
    EXPECT_TRUE(Grants().empty());
    EXPECT_TRUE(Shown("SplashView"));
    EXPECT_TRUE(dashboardShownAtSignal.empty());
}

// The first run leaves a token behind. The second finds it expired and needs the token endpoint,
// whose connections are being closed, so the automatic sign-in ends in the dialog.
TEST_F(StartUpRoadTest, AnUnansweredAutomaticSignInOffersTryAgainThatWaitsRealTimeAtTimeScaleZero) {
    server.Post("/identity", {{"autoRegister", true}});
    Start();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    Stop();

    ExpireStoredAccessToken();
    // Counts in the one fetch that the coming start makes: 1 after the first run, so 2 expected at
    // the end, however often "Try again" is pressed.
    const size_t configFetches = Requests("/supporting-service/api/clientinfo") + 1;
    // The id is kept because the script stays in force through the first two presses and is
    // removed by that id before the third.
    const int dropped =
        server.Post("/script", {{"path", "/connect/token"}, {"action", "close"}, {"times", 0}})["id"].get<int>();
    Start();
    ASSERT_TRUE(PumpUntil([this] { return Dialog().IsShown() && Dialog().titleText->GetText() != ""; }))
        << logs.AllText();
    EXPECT_EQ(Dialog().titleText->GetText(), "Connection error");
    EXPECT_EQ(Dialog().buttonText->GetText(), "Try again");
    EXPECT_FALSE(Shown("DashboardView"));

    // Every press waits 0.6 s of real time, also while game time stands still, then asks again; the last
    // attempt finds the server answering.
    loop.Loop().GetTime().SetTimeScale(0);
    for (int attempt = 0; attempt < 3; ++attempt) {
        SCOPED_TRACE(attempt);
        if (attempt == 2) server.Call("DELETE", "/_control/script/" + std::to_string(dropped));
        // The HTTP library tries a request once more when the server closed a reused connection under it: let
        // that late copy of the last attempt land before counting.
        Settle();
        const size_t before = Requests("/connect/token");
        Dialog().OnClick();
        // Five frames of 0.1 s make 0.5 s, short of the 0.6 s wait, and the Settle after them adds
        // only frames of zero length. The frame of 0.11 s then brings the sum to 0.61 s, just past
        // the wait.
        for (int i = 0; i < 5; ++i) loop.Frame(0.1);
        Settle();
        EXPECT_EQ(Requests("/connect/token"), before) << "0.5 s after the press nothing was sent yet";
        loop.Frame(0.11);
        ASSERT_TRUE(PumpUntil([&] { return Requests("/connect/token") > before; }))
            << "0.6 s of real time later the sign-in is asked again, at time scale 0 too";
        // The third attempt is answered, so no dialog is awaited after it.
        if (attempt < 2) {
            ASSERT_TRUE(PumpUntil([this] { return Dialog().IsShown() && !Dialog().HidesOnClick(); }))
                << "unanswered again: the dialog";
        }
    }
    // Game time runs again before the rest of the road, so that whatever depends on it can finish.
    loop.Loop().GetTime().SetTimeScale(1);
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    EXPECT_EQ(Requests("/supporting-service/api/clientinfo"), configFetches) << "the configuration is not fetched again";
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
}

TEST_F(StartUpRoadTest, MaintenanceShowsItsNoticeWhoseTryAgainAsksAgainUntilItEnds) {
    server.Post("/clientinfo", {{"maintenance", true}});
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("NoticeView"); })) << logs.AllText();
    loop.Step(1);
    NoticeView* notice = Notice();
    EXPECT_EQ(notice->title->GetText(), NoticeView::MaintenanceTitle);
    EXPECT_EQ(notice->message->GetText(), NoticeView::MaintenanceMessage);
    EXPECT_EQ(notice->buttonLabel->GetText(), "TRY AGAIN");
    EXPECT_EQ(Grants().size(), 0u) << "no sign-in during maintenance";

    // The button is off from the press until the answer is in, so a second press cannot send a
    // second request meanwhile.
    notice->button->Press();
    EXPECT_FALSE(notice->button->Interactable());
    ASSERT_TRUE(PumpUntil([this] { return Requests("/supporting-service/api/clientinfo") == 2; }));
    // The count of 2 only says that the request arrived. The notice has to be back, with the
    // splash gone, before the button is expected to work again.
    ASSERT_TRUE(PumpUntil([] { return Reached("NoticeView") && !Shown("SplashView"); }));
    loop.Step(1);
    EXPECT_TRUE(notice->button->Interactable());

    server.Post("/clientinfo", {{"maintenance", false}});
    notice->button->Press();
    ASSERT_TRUE(ReachesDashboard()) << logs.AllText();
    // One fetch at the start and one for each of the two presses.
    EXPECT_EQ(Requests("/supporting-service/api/clientinfo"), 3u);
    EXPECT_EQ(dashboardShownAtSignal.size(), 1u);
}

TEST_F(StartUpRoadTest, OnlyAClientOlderThanTheAllowedVersionSeesTheUpdateNotice) {
    struct Case {
        const char* minimum;
        bool update;
    };
    // These outcomes fit a client version from 1.0.0 up to, but not including, 1.0.1. An equal
    // minimum asks for no update, and "2.0" covers a minimum with only two parts.
    const Case cases[] = {{"1.0.0", false}, {"1.0.1", true}, {"0.9.9", false}, {"2.0", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minimum);
        // Clears the request log too, so that the grant count below is this case's own: the case
        // before it may have signed in. The data folder is not cleared, and later cases start with
        // what earlier ones stored.
        server.Reset();
        server.Post("/clientinfo", {{"minimumVersion", c.minimum}});
        Start();
        // Accepts either outcome, so a wrong one fails at the comparison below and not by running
        // into the time limit.
        ASSERT_TRUE(PumpUntil([] { return Reached("NoticeView") || Reached("DashboardView") || Reached("PushNotificationsView"); })) << logs.AllText();
        EXPECT_EQ(Shown("NoticeView"), c.update);
        if (c.update) {
            loop.Step(1);
            EXPECT_EQ(Notice()->title->GetText(), NoticeView::UpdateTitle);
            EXPECT_EQ(Notice()->buttonLabel->GetText(), "UPDATE");
            Notice()->button->Press();
            loop.Step(1);
            EXPECT_TRUE(Shown("NoticeView")) << "no way on from the update notice";
            EXPECT_TRUE(Notice()->button->Interactable());
            EXPECT_EQ(Grants().size(), 0u);
        }
        Stop();
    }
}

}  // namespace
}  // namespace HomeTests
