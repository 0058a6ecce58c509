/*
 * Brings the entry screens into chosen states and saves a picture of each, once for every window
 * size in the list at the end. A test sets up the server, opens the headless window, starts the
 * app and then presses the views' own buttons to move on. The waits and assertions mostly make
 * sure that the wanted state is reached before Save, while the look itself is left to the saved
 * images. The client has to be stopped before its window is closed, an order that both TearDown
 * and the loop over the notices keep.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/ui/Button.h"
#include "engine/window/Window.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/delivery/NoticeView.h"
#include "home/delivery/RegistrationView.h"
#include "home/delivery/SplashView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "home/interactor/RetrieveSubscribedPrivateGames.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/OutputFolder.h"

namespace HomeTests {
namespace {

// The entry screens in their main states, drawn headless at the phone size and at one other size.
class StartUpScreensTest : public StartUpRig, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    // Width and height come from the test parameter, in that order.
    void OpenWindow() {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        window = std::make_unique<Engine::Window>(loop.Loop(), options);
    }
    // The first size keeps the plain name, as in "splash-layout.png", and 600 by 900 gives
    // "splash-layout-600x900.png". Only the width decides this, so a further size needs a width
    // other than 540 to get files of its own.
    void Save(const std::string& name) {
        const std::string suffix =
            GetParam().first == 540 ? "" : "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
        auto file = TestSupport::OutputFile(name + suffix + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }
    // The client goes first, then the window, then the rig's own cleanup. The rig calls Stop once
    // more, which does nothing new: the client pointer is already null and the signal list empty.
    void TearDown() override {
        Stop();
        window.reset();
        StartUpRig::TearDown();
    }

    // Built on the rig's loop. As a member of the derived class it is destroyed before that loop
    // even if TearDown did not reset it.
    std::unique_ptr<Engine::Window> window;
};

TEST_P(StartUpScreensTest, TheSplashOfAnUnknownDeviceShowsItsLayoutWithTheGetStartedButton) {
    server.Post("/identity", {{"autoRegister", false}});
    OpenWindow();
    Start();
    // One token request is the refused automatic sign-in. Settle lets its answer arrive, so that
    // the picture shows the splash at rest.
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 1; }));
    Settle();
    loop.Step(2);
    ASSERT_TRUE(Shown("SplashView"));
    Save("splash-layout");
}

TEST_P(StartUpScreensTest, TheMaintenanceAndUpdateNoticesFillTheirPanel) {
    struct Case {
        const char* file;
        nlohmann::json clientInfo;
    };
    const Case cases[] = {{"notice-maintenance", {{"maintenance", true}}}, {"notice-update", {{"minimumVersion", "9.0"}}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Without the reset the maintenance setting of the first case would still be in force in
        // the second.
        server.Reset();
        server.Post("/clientinfo", c.clientInfo);
        OpenWindow();
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("NoticeView"); })) << logs.AllText();
        loop.Step(1);
        Save(c.file);
        Stop();
        // Each case gets a window of its own, closed only after the client has stopped.
        window.reset();
    }
}

TEST_P(StartUpScreensTest, TheRegistrationScreenEmptyValidWithItsColourPopupAndAfterARefusal) {
    server.Post("/identity", {{"autoRegister", false}});
    OpenWindow();
    Start();
    // The device must have been refused first: for a known one the start would go on past the
    // splash by itself.
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 1; }));
    Settle();
    loop.Step(2);
    ViewAs<Korvane::Delivery::Views::SplashView>("SplashView")->playButton->Press();
    ASSERT_TRUE(PumpUntil([] { return Reached("RegistrationView"); })) << logs.AllText();
    loop.Step(1.5);
    auto& view = *ViewAs<Korvane::Delivery::Views::RegistrationView>("RegistrationView");
    Save("registration-empty");

    view.usernameInput->SetText("Mira Okafor");
    view.toggleMarketingButton->Press();
    loop.Step(0.5);
    Save("registration-valid");

    // This press does not send the registration yet. It leads to the hand popup, where a colour is
    // picked, and the request is awaited only after the popup's close button further down.
    view.registerButton->Press();
    view.handTypeSelector->colorButtons[4]->Press();
    loop.Step(0.5);
    Save("registration-colours");

    // Scripted before the popup closes, because closing it sends the registration, and the refusal
    // has to be in place by then.
    server.Script({{"path", "/identity-service/api/User/register"},
                   {"action", "reply"},
                   {"status", 400},
                   {"body", {{"Records", nullptr}, {"Errors", {"Display name already taken"}}}}});
    view.closeHandPopupButton->Press();
    ASSERT_TRUE(PumpUntil([this] { return Requests("/identity-service/api/User/register") == 1; }));
    // The request has been received at this point, but its error reply may still be under way.
    Settle();
    loop.Step(0.6);
    Save("registration-error");
}

TEST_P(StartUpScreensTest, ThePrivateContestCardsNormalLiveAndSponsoredAndTheEntryPopup) {
    server.Post("/identity", {{"autoRegister", true}});
    StoreBeforeStart({{"AskedPush", "1"}});
    const nlohmann::json noCover = {{"dashboardImageUrl", ""}};
    server.Post("/private/contests", {{"tenantId", "harbour"}, {"code", "HARB"}, {"branchName", "Harbour Club <b>Quiz</b>"},
                                      {"media", noCover},
                                      {"mainPrize", {{"name", "A weekend for two"}, {"category", 1},
                                                     {"moreInfoUrl", "https://harbour.test/prize"}}},
                                      {"consolationPrize", {{"name", "A free drink"}, {"category", 1}, {"amountOfWinners", 5}}}});
    server.Post("/private/contests", {{"tenantId", "oakfield"}, {"code", "OAK1"}, {"branchName", "Oakfield Sports Bar"},
                                      {"status", "Lobby opened"}, {"startsInSeconds", 300}, {"media", noCover},
                                      {"mainPrize", {{"name", "$250"}, {"category", 0}}},
                                      {"consolationPrize", {{"name", "$10"}, {"category", 0}, {"amountOfWinners", 3}}}});
    server.Post("/private/contests", {{"tenantId", "cityhall"}, {"code", "CITY"}, {"branchName", "City Hall Fair"}});
    OpenWindow();
    Start();
    ASSERT_TRUE(PumpUntil([] { return Reached("DashboardView"); })) << logs.AllText();
    auto& subscribe = App().Get<Korvane::Interactor::Game::SubscribeToPrivateGame>();
    int answered = 0;
    // One after another: the list comes back in the order the server took the subscriptions.
    for (const char* code : {"HARB", "OAK1", "CITY"}) {
        // The callback counts up during the frames PumpUntil runs, so waiting for before + 1 holds
        // the next code back until this one is answered.
        const int before = answered;
        subscribe.Subscribe(code, [&](const auto& result) {
            EXPECT_TRUE(result.IsSuccess);
            ++answered;
        });
        ASSERT_TRUE(PumpUntil([&] { return answered == before + 1; }));
    }
    auto* page = View("DashboardView")->Object().GetComponentInChildren<Korvane::Delivery::Dashboard::JoinPrivateContestView>();
    ASSERT_NE(page, nullptr);
    App().Get<Korvane::Interactor::Communication::RetrieveSubscribedPrivateGames>().Retrieve();
    ASSERT_TRUE(PumpUntil([&] { return page->Cards().size() == 3; })) << logs.AllText();
    // The picture is requested separately from the list, so three cards alone do not mean it is
    // there. Settle then gives the image time to arrive.
    ASSERT_TRUE(PumpUntil([this] { return Requests("/media/dashboard.png") > 0; }));
    Settle();
    loop.Step(1);
    // The cards stand in subscription order, HARB, OAK1, CITY, so index 1 is the contest whose
    // lobby is open and index 0 one that is not live.
    const auto cards = page->Cards();
    EXPECT_FALSE(cards[0]->IsLive());
    EXPECT_TRUE(cards[1]->IsLive());
    Save("private-contests");
    page->scrollRect->SetVerticalNormalizedPosition(0);
    loop.Step(0.2);
    Save("private-contests-sponsored");

    page->ShowJoinGamePopup();
    // Three characters where the codes above have four: the field turns them into capitals, and
    // the join button stays off.
    page->entryCodeInput->SetText("ab1");
    loop.Step(0.5);
    EXPECT_EQ(page->entryCodeInput->GetText(), "AB1");
    EXPECT_FALSE(page->joinNowButton->IsInteractable());
    Save("private-entry-popup");
}

// Two shapes as well as two sizes: 540 by 960 is 9:16, and 600 by 900 is the wider 2:3.
INSTANTIATE_TEST_SUITE_P(Sizes, StartUpScreensTest,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{600, 900}));

}  // namespace
}  // namespace HomeTests
