/*
 * Takes an unknown device from the splash through the registration screen, with the devserver
 * scripted to accept, refuse or drop requests. The fixture opens the screen and collects the
 * reported events; the tests then press the view's own buttons and compare what the screen shows
 * with the requests the server received. Sign-ins are counted from the start of the app, so the
 * splash's own attempt is part of the totals. Time is moved by hand through the loop, which lets a
 * test look just before and just after a delay ends.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/device/DeviceIdentifier.h"
#include "engine/ui/Button.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/delivery/decoration/UITick.h"
#include "frame/interactor/IShowToast.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/PopupTile.h"
#include "home/delivery/RegistrationView.h"
#include "home/delivery/SplashView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "telemetry/interactor/IReportEvent.h"
#include "tests/home/StartUpRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::DashboardView;
using Korvane::Delivery::Views::RegistrationView;
using Korvane::Delivery::Views::SplashView;

// An unknown device on the run's real services: the splash waits, its play button leads here.
class RegistrationRoadTest : public StartUpRig {
protected:
    void SetUp() override {
        StartUpRig::SetUp();
        // The flag is static and outlives a test. Clearing it here means that finding it set after
        // a registration proves that this run set it.
        DashboardView::displayWelcome = false;
    }

    // Starts the app for an unknown device and presses the splash's play button; the registration screen shows.
    RegistrationView& OpenRegistration() {
        server.Post("/identity", {{"autoRegister", false}});
        Start();
        // Subscribed before the play button is pressed, so the events of the registration screen
        // are caught from its opening on. An event without a name is kept as an empty string.
        App().Get<Korvane::Interactor::Tracking::IReportEvent>().OnEventReported().Subscribe(
            [this](const Korvane::Interactor::Tracking::TelemetricData& data) {
                events.push_back(data.Get("eventName").value_or(""));
            });
        // Waits for the splash's own sign-in attempt to be over. The tests build on this one
        // grant: a successful registration, for example, makes it 1 + 2 = 3.
        EXPECT_TRUE(PumpUntil([this] { return Grants().size() == 1; })) << logs.AllText();
        Settle();
        loop.Step(2);
        auto* splash = ViewAs<SplashView>("SplashView");
        EXPECT_TRUE(splash && splash->getStartedButton->IsInteractable());
        splash->playButton->Press();
        EXPECT_TRUE(PumpUntil([] { return Reached("RegistrationView"); })) << logs.AllText();
        loop.Step(1.5);
        return *ViewAs<RegistrationView>("RegistrationView");
    }

    size_t Count(const std::string& event) const { return size_t(std::count(events.begin(), events.end(), event)); }
    Korvane::Delivery::ToastView& Toast() {
        return dynamic_cast<Korvane::Delivery::ToastView&>(App().Get<Korvane::Interactor::IShowToast>());
    }
    // The first press opens the colour popup; its confirming button registers.
    void RegisterWithColour(RegistrationView& view, int colour) {
        // Needs a valid name in the field, as the button is locked otherwise, and a popup that has
        // not been asked yet. The colour has to be pressed before the closing button, because
        // closing is what registers. The colour is an index into colorButtons and is not checked.
        view.registerButton->Press();
        loop.Step(0.4);
        view.handTypeSelector->colorButtons[size_t(colour)]->Press();
        view.closeHandPopupButton->Press();
    }

    std::vector<std::string> events;
};

TEST_F(RegistrationRoadTest, TheNameNeedsThreeCodeUnitsAndTheMarkFollowsIt) {
    RegistrationView& view = OpenRegistration();
    EXPECT_EQ(Count("SU-AccountProcess"), 1u);
    // Tick and cross are separate flags because an empty name shows neither, though it is as
    // invalid as a short one.
    struct Case {
        const char* text;
        bool valid;
        bool tick, cross;
    };
    // "\xF0\x9F\x99\x82" is one emoji: two code units.
    const Case cases[] = {{"Mi", false, false, true},          {"Mia", true, true, false},
                          {"", false, false, false},           {"\xF0\x9F\x99\x82", false, false, true},
                          {"\xF0\x9F\x99\x82" "a", true, true, false}, {"\xC3\xA9\xC3\xA9", false, false, true}};
    // The cases tell code units from bytes and from visible characters. The emoji with an "a"
    // looks like two characters but makes 2 + 1 = 3 units and passes; two accented letters take
    // four bytes but make 2 units and fail. The emoji literal is split before the "a" because a
    // hex escape would otherwise take that letter in as another digit.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The same view goes through all cases in turn, so the marks also have to disappear again:
        // the empty name follows a valid one and must clear its tick.
        view.usernameInput->SetText(c.text);
        EXPECT_EQ(view.ValidName(), c.valid);
        EXPECT_EQ(view.registerButton->IsInteractable(), c.valid);
        EXPECT_EQ(view.uiTickUsername->tick->Enabled(), c.tick);
        EXPECT_EQ(view.uiTickUsername->cross->Enabled(), c.cross);
    }
}

TEST_F(RegistrationRoadTest, RegistersWithTheChosenColourSignsInTwiceAndLeavesForThePushScreenOnce) {
    RegistrationView& view = OpenRegistration();
    view.usernameInput->SetText("Mira");
    // On and off again: no consent is sent, one switch-on is reported.
    view.toggleMarketingButton->Press();
    loop.Step(0.3);
    view.toggleMarketingButton->Press();
    loop.Step(0.3);
    EXPECT_FALSE(view.Marketing());
    EXPECT_FALSE(view.toggleImage->Object().ActiveSelf());
    EXPECT_EQ(Count("SU-MarketingMessageOn"), 1u);

    view.registerButton->Press();
    Settle();
    EXPECT_TRUE(view.DidAskForHandColor());
    EXPECT_EQ(view.handTypeSelector->SelectedColor(), 0) << "yellow preselected";
    EXPECT_TRUE(view.popupTile->canvasGroup->Interactable());
    EXPECT_EQ(Requests("/identity-service/api/User/register"), 0u) << "the first press only opens the popup";

    // Replaces the preselected colour 0. Index 3 is expected to arrive in the request as
    // "Brown30Percent".
    view.handTypeSelector->colorButtons[3]->Press();
    // Signals recorded up to now are subtracted later, leaving those that belong to the
    // registration.
    const size_t signalsBefore = dashboardShownAtSignal.size();
    view.closeHandPopupButton->Press();
    // Single frames place the checks around the delay: 0.1 s is still short of 150 ms, and 0.1 +
    // 0.06 = 0.16 s is past it.
    loop.Frame(0.1);
    Settle();
    EXPECT_EQ(Requests("/identity-service/api/User/register"), 0u) << "registered 150 ms after the close";
    loop.Frame(0.06);
    // Has to be an ASSERT, since the next line takes the first element of the recorded requests.
    ASSERT_TRUE(PumpUntil([this] { return Requests("/identity-service/api/User/register") == 1; }));
    // The server's record holds the body as a string, so it is parsed once more to reach its
    // fields.
    const auto sent = server.Requests("/identity-service/api/User/register")[0]["body"];
    const auto body = nlohmann::json::parse(sent.get<std::string>());
    EXPECT_EQ(body["displayName"], "Mira");
    EXPECT_EQ(body["handColor"], "Brown30Percent");
    EXPECT_EQ(body["areMarketingMessagesAllowed"], "False");

    ASSERT_TRUE(PumpUntil([] { return Reached("PushNotificationsView"); })) << logs.AllText();
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 3; })) << "the splash's try, then two sign-ins";
    Settle();
    // The wait above ends as soon as there are three grants. Running on for three more seconds
    // gives a surplus sign-in or upload the time to appear before the exact counts are compared.
    loop.Step(3);
    Settle();
    EXPECT_EQ(Grants(), (std::vector<std::string>{"password", "password", "password"}));
    EXPECT_EQ(dashboardShownAtSignal.size() - signalsBefore, 2u) << "one signal per sign-in";
    size_t uploads = 0;
    const auto puts = server.Get("/requests?method=PUT&pathPrefix=/identity-service/api/User/register/");
    for (const auto& request : puts["requests"]) {
        const std::string path = request.value("path", "");
        // "/profile-image" has 14 characters, and the test asks whether the path ends in it. The
        // length check is needed because the subtraction is unsigned: for a path of 13 characters
        // without the suffix, 13 - 14 wraps round to npos, the very value rfind returns when it
        // finds nothing.
        if (path.size() > 14 && path.rfind("/profile-image") == path.size() - 14) ++uploads;
    }
    EXPECT_EQ(uploads, 2u) << "the avatar is uploaded after each sign-in";
    EXPECT_TRUE(view.IsRegistered());
    EXPECT_TRUE(view.IsAnimatingOut());
    EXPECT_EQ(Count("SU-AccountCreated"), 1u);
    EXPECT_TRUE(DashboardView::displayWelcome);
    EXPECT_TRUE(Shown("PushNotificationsView"));
    EXPECT_FALSE(Shown("RegistrationView"));
    EXPECT_FALSE(Shown("DashboardView"));
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u) << logs.AllText();
}

TEST_F(RegistrationRoadTest, ARefusalOrNoAnswerUnlocksTheButtonWithTheReasonOrTheConnectionDialog) {
    RegistrationView& view = OpenRegistration();
    view.usernameInput->SetText("Mira");
    struct Case {
        const char* name;
        nlohmann::json script;
        const char* toast;  // none: the connection dialog
    };
    const Case cases[] = {
        {"refused",
         {{"path", "/identity-service/api/User/register"},
          {"action", "reply"},
          {"status", 400},
          {"body", {{"Records", nullptr}, {"Errors", {"Display name already taken"}}}}},
         "taken"},
        // Until removed: the HTTP library sends again when a reused connection was closed under it.
        {"no answer", {{"path", "/identity-service/api/User/register"}, {"action", "close"}, {"times", 0}}, nullptr},
    };
    bool first = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int script = server.Post("/script", c.script)["id"].get<int>();
        // Counted before the press, because the spinner is also at rest before anything is sent.
        // Without a higher request count the wait below could end before the attempt has begun.
        const size_t before = Requests("/identity-service/api/User/register");
        // The colour popup is asked for once per view. After the refusal in the first case,
        // pressing the register button sends the request directly.
        if (first) {
            RegisterWithColour(view, 1);
            first = false;
        } else {
            view.registerButton->Press();
        }
        ASSERT_TRUE(PumpUntil([&] {
            return !view.spinner->IsSpinning() && Requests("/identity-service/api/User/register") > before;
        })) << logs.AllText();
        // The script has to go before the next case, or it could answer that case's request too.
        // The one that closes connections stays in force until it is deleted.
        server.Call("DELETE", "/_control/script/" + std::to_string(script));
        loop.Step(0.5);
        EXPECT_TRUE(view.registerButton->IsInteractable());
        EXPECT_TRUE(view.registerButton->targetText->Enabled());
        if (c.toast) {
            EXPECT_TRUE(Toast().IsToastShown());
            // Tags are stripped and letters lowered so that the toast's styling does not matter:
            // "Display name already taken" is found by "taken" in any case. The cast to unsigned
            // char is needed because tolower is undefined for negative values.
            std::string text = Engine::RichText::StripTags(Toast().Text());
            for (auto& ch : text) ch = char(std::tolower(static_cast<unsigned char>(ch)));
            EXPECT_NE(text.find(c.toast), std::string::npos) << text;
        } else {
            ASSERT_TRUE(Dialog().IsShown());
            EXPECT_EQ(Dialog().titleText->GetText(), "Connection error");
            EXPECT_EQ(Dialog().buttonText->GetText(), "Ok");
            Dialog().OnClick();
        }
        EXPECT_FALSE(view.IsAnimatingOut());
    }
    // The one grant is the splash's attempt from before the screen opened.
    EXPECT_EQ(Grants().size(), 1u) << "no sign-in after a failed registration";
}

TEST_F(RegistrationRoadTest, AFailedSignInAfterRegisteringIsRepeatedHalfASecondLater) {
    RegistrationView& view = OpenRegistration();
    view.usernameInput->SetText("Mira");
    // Set after the registration screen is open, when the splash's own token request is already
    // done, so the refusal meets the sign-in that follows the registration.
    server.Script({{"path", "/connect/token"},
                   {"action", "reply"},
                   {"status", 400},
                   {"body", {{"error", "invalid_grant"}, {"error_description", "not ready"}}}});
    RegisterWithColour(view, 0);
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() == 2; })) << logs.AllText();
    Settle();
    EXPECT_TRUE(Toast().IsToastShown() || Dialog().IsShown()) << "the failure is shown";
    // At least three, not exactly three: the splash's grant, the refused one and the repeat make
    // 3, but a further sign-in may already have followed when the count is looked at.
    ASSERT_TRUE(PumpUntil([this] { return Grants().size() >= 3; })) << "asked again";
    ASSERT_TRUE(PumpUntil([] { return Reached("PushNotificationsView"); })) << logs.AllText();
}

TEST_F(RegistrationRoadTest, AnIdentifierThatCouldNotBeStoredRegistersNothingAndUnlocksTheButton) {
    // A directory under the identifier file's name keeps a file from being written there, so
    // storing the identifier fails. It has to exist before Start.
    std::filesystem::create_directory(data.Path() / Engine::DeviceIdentifier::FileName);
    // OpenRegistration can't be used here, as it waits for one grant and this device never asks
    // for any. The log line takes the place of that wait.
    server.Post("/identity", {{"autoRegister", false}});
    Start();
    ASSERT_TRUE(PumpUntil([this] { return logs.Contains("Unsupported DeviceId"); })) << logs.AllText();
    Settle();
    loop.Step(2);
    ViewAs<SplashView>("SplashView")->playButton->Press();
    ASSERT_TRUE(PumpUntil([] { return Reached("RegistrationView"); })) << logs.AllText();
    loop.Step(1.5);
    RegistrationView& view = *ViewAs<RegistrationView>("RegistrationView");
    view.usernameInput->SetText("Mira");
    RegisterWithColour(view, 0);
    loop.Step(0.5);
    Settle();
    // The attempt ends inside the app: no request leaves, the toast gives the reason, and the
    // button is free for another try.
    EXPECT_EQ(Requests("/identity-service/api/User/register"), 0u);
    EXPECT_EQ(Engine::RichText::StripTags(Toast().Text()), "Can't get device identifier");
    EXPECT_FALSE(view.spinner->IsSpinning());
    EXPECT_TRUE(view.registerButton->IsInteractable());
    EXPECT_TRUE(Grants().empty());
}

}  // namespace
}  // namespace HomeTests
