#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/window/Keyboard.h"
#include "telemetry/delivery/EnableUserReports.h"
#include "telemetry/interactor/SendEventUserReport.h"
#include "tests/telemetry/TesterToolsFixture.h"

namespace {

using Korvane::UserReportPanel;
using Korvane::UserReportPanelState;
using nlohmann::json;

class TesterTools : public ::testing::Test, public TelemetryTests::TesterToolsRig {
protected:
    void SetUp() override { BuildOverlay(); }

    // The report the form sent, as the service got it.
    json SentReport() {
        auto index = http.FindPending("/korvane/reports");
        EXPECT_TRUE(index) << "no report was sent";
        if (!index) return json();
        return json::parse(http.Request(*index).body);
    }
    static std::vector<std::string> Names(const json& list) {
        std::vector<std::string> out;
        for (const auto& entry : list) out.push_back(entry["name"].get<std::string>() + "=" + entry["value"].get<std::string>());
        return out;
    }
    // The report arrives at the library's step of the next frame; the form shows from the frame after.
    void CreateAndWait() {
        panel->CreateUserReport();
        loop.Frames(2);
    }
};

TEST_F(TesterTools, TheOverlayStartsHiddenWithItsMenuClosedAndPingsTheService) {
    auto* canvas = panel->Object().Parent()->GetComponent<Engine::Canvas>();
    EXPECT_FALSE(canvas->Enabled());
    EXPECT_FALSE(panel->Object().Parent()->GetComponent<Engine::GraphicRaycaster>()->Enabled());
    EXPECT_FALSE(panel->UserReportButton->Object().ActiveSelf());
    EXPECT_FALSE(panel->simulateNoConnectionToggle->Object().ActiveSelf());
    EXPECT_FALSE(panel->switchServerBlocker->ActiveSelf());
    for (auto* button : panel->switchServerButtons) EXPECT_TRUE(button->ActiveSelf());
    EXPECT_FALSE(panel->toolsButton->Interactable());
    EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
    ASSERT_EQ(http.Count(), 1u);
    EXPECT_EQ(http.Last().url, "https://reports.korvane.test/user-reports/api/projects/korvane/ping");
    EXPECT_EQ(http.Last().body, "\"Ping\"");
    EXPECT_EQ(http.Last().headers.Get("Content-Type").value_or(""), "application/json");
    EXPECT_TRUE(http.Calls().back().webRequest) << "reports go outside the REST hook";

    panel->toolsButton->SetInteractable(true);
    static_cast<Engine::Button*>(panel->toolsButton)->Press();
    EXPECT_TRUE(panel->toolsMenu->ActiveSelf());
    EXPECT_TRUE(panel->UserReportButton->Object().ActiveSelf());
    EXPECT_TRUE(panel->simulateNoConnectionToggle->Object().ActiveSelf());
}

TEST_F(TesterTools, FiveTapsOnTheHiddenSwitchRevealTheToolsAndNoSixthIsTaken) {
    ContestTests::FakeToast toast;
    Korvane::Delivery::Settings::EnableUserReports* tester = nullptr;
    BuildScene("settings", [&](Engine::Scene&) {
        auto view = MakeView("Settings");
        tester = &Korvane::Scenes::TesterToolsOverlay::BuildHiddenSwitch(view.CanvasObject(), {1, 1}, {160, 160}, {});
        tester->showToast = &toast;
    });
    loop.Frames(1);
    for (int tap = 1; tap <= 4; ++tap) tester->button->Press();
    EXPECT_EQ(tester->counter, 4);
    EXPECT_TRUE(toast.shown.empty());
    EXPECT_FALSE(panel->Object().Parent()->GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_FALSE(panel->toolsButton->Interactable());

    tester->button->Press();
    ASSERT_EQ(toast.shown.size(), 1u);
    EXPECT_TRUE(toast.shown[0].positive);
    EXPECT_EQ(toast.shown[0].message, "You are now a tester!");
    EXPECT_TRUE(panel->Object().Parent()->GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_TRUE(panel->Object().Parent()->GetComponent<Engine::GraphicRaycaster>()->Enabled());
    EXPECT_TRUE(panel->toolsButton->Interactable());
    EXPECT_FALSE(tester->button->Interactable());

    tester->button->Press();
    EXPECT_EQ(tester->counter, 5);
    EXPECT_EQ(toast.shown.size(), 1u);
}

TEST_F(TesterTools, AReportGoesThroughItsStatesAndCarriesTheFormTheNameAndTheBuild) {
    struct Case {
        const char* name;
        std::optional<std::string> displayName;  // nullopt: no profile
        std::string shownName;
    };
    const Case cases[] = {{"named player", "Ann", "Ann"}, {"empty name", "", "NA"}, {"no profile", std::nullopt, "NA"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        user.user.reset();
        if (c.displayName) user.SignIn("8a4f0e2c-1111-2222-3333-444444444444", "u1", *c.displayName);
        http.ClearAutoReplies();
        panel->CreateUserReport();
        EXPECT_EQ(panel->State(), UserReportPanelState::CreatingUserReport);
        EXPECT_EQ(screen.captures % 2, 0) << "two screenshots per report";
        loop.Frames(1);
        ASSERT_EQ(panel->State(), UserReportPanelState::ShowingForm);
        loop.Frames(1);
        EXPECT_TRUE(panel->UserReportForm->Enabled());
        EXPECT_FALSE(panel->UserReportButton->Interactable());
        ASSERT_NE(panel->ThumbnailViewer->GetTexture(), nullptr);
        EXPECT_EQ(panel->ThumbnailViewer->GetTexture()->Height(), 512);
        EXPECT_EQ(panel->ThumbnailViewer->GetTexture()->Width(), 288);

        panel->CategoryDropdown->SetValue(2);
        panel->SummaryInput->SetText("ignored summary");
        panel->DescriptionInput->SetText("Hand froze");
        panel->SubmitUserReport();
        loop.Frames(1);
        EXPECT_EQ(panel->State(), UserReportPanelState::SubmittingForm);
        EXPECT_TRUE(panel->SubmittingPopup->Enabled());
        EXPECT_FALSE(panel->UserReportForm->Enabled());
        EXPECT_EQ(panel->DescriptionInput->GetText(), "") << "the form is cleared";
        EXPECT_EQ(panel->SummaryInput->GetText(), "");

        json report = SentReport();
        const std::string signature = "Hand froze - [" + c.shownName + "] b417";
        EXPECT_EQ(report["summary"], signature);
        EXPECT_EQ(report["projectIdentifier"], "korvane");
        EXPECT_EQ(Names(report["dimensions"]),
                  (std::vector<std::string>{"Platform.Version=LinuxPlayer.2.3.4", "Category=Performance"}));
        EXPECT_EQ(Names(report["fields"]),
                  (std::vector<std::string>{"Category=Performance", "Description=" + signature + " v2.3.4"}));
        EXPECT_EQ(report["screenshots"].size(), 2u);
        EXPECT_EQ(report["screenshots"][0]["width"], 540);
        EXPECT_EQ(report["thumbnail"]["height"], 512);
        http.Respond(*http.FindPending("/korvane/reports"), 201, R"({"id":"r1"})");
        loop.Frames(1);
        EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
        EXPECT_FALSE(panel->CurrentUserReport());
        EXPECT_TRUE(panel->UserReportButton->Interactable());
    }
}

TEST_F(TesterTools, WithoutACategoryOrSummaryControlTheReportHasNeitherAndTheDefaultsFillPlatformVersion) {
    panel->CategoryDropdown = nullptr;
    panel->SummaryInput = nullptr;
    Korvane::Gateway::UserReportClient bare(http, loop.Clock(), &screen, RawDeviceId, {});
    bare.Configure(panel->GetConfiguration());
    panel->Setup(&user, nullptr, &settings, &reboot, &api, &simulate, &prefs, &bare);
    CreateAndWait();
    panel->DescriptionInput->SetText("x");
    panel->SubmitUserReport();
    json report = SentReport();
    EXPECT_EQ(report["summary"], "") << "no summary control: the library's own";
    EXPECT_EQ(Names(report["dimensions"]), (std::vector<std::string>{"Platform.Version=Unknown.0.0"}));
    EXPECT_EQ(Names(report["fields"]), (std::vector<std::string>{"Description=x - [NA] b417 v2.3.4"}));
}

TEST_F(TesterTools, UploadProgressShowsWholePercentsAndAFailureShowsTheErrorForTenSeconds) {
    CreateAndWait();
    panel->SubmitUserReport();
    loop.Frames(1);
    auto index = *http.FindPending("/korvane/reports");
    auto request = http.Calls()[index].request;
    EXPECT_EQ(request->timeoutSeconds, 60);
    request->bytesToSend = 1000;
    for (auto [sent, shown] : std::vector<std::pair<int, const char*>>{{0, "0%"}, {4, "0%"}, {5, "1%"}, {426, "43%"}, {1000, "100%"}}) {
        request->bytesSent = static_cast<uint64_t>(sent);
        loop.Frames(1);
        EXPECT_EQ(panel->ProgressText->GetText(), shown) << sent;
    }
    http.Respond(index, 500, "{}");
    loop.Frames(1);
    EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
    EXPECT_TRUE(panel->IsShowingError());
    EXPECT_TRUE(panel->ErrorPopup->Enabled());
    EXPECT_FALSE(panel->CurrentUserReport()) << "a failed report is dropped, not retried";
    loop.Step(9.9);
    EXPECT_TRUE(panel->ErrorPopup->Enabled());
    loop.Step(0.2);
    EXPECT_FALSE(panel->IsShowingError());
    EXPECT_FALSE(panel->ErrorPopup->Enabled());
    EXPECT_EQ(http.Count(), 2u) << "ping and the one report";
}

TEST_F(TesterTools, SilentModeSendsAtOnceWithoutShowingTheForm) {
    panel->IsInSilentMode = true;
    CreateAndWait();
    EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
    EXPECT_FALSE(panel->UserReportForm->Enabled());
    EXPECT_TRUE(http.FindPending("/korvane/reports"));
}

TEST_F(TesterTools, TheLostConnectionSwitchIsStoredAndDropsAReportBeingMade) {
    panel->simulateNoConnectionToggle->SetIsOn(true);
    EXPECT_EQ(prefs.GetInt(UserReportPanel::SimulateNoConnectionKey, -1), 1);
    EXPECT_TRUE(logs.Contains("Tried to simulate lost connection in live build. It will be ignored"));

    panel->CreateUserReport();
    ASSERT_EQ(panel->State(), UserReportPanelState::CreatingUserReport);
    panel->simulateNoConnectionToggle->SetIsOn(false);
    EXPECT_EQ(prefs.GetInt(UserReportPanel::SimulateNoConnectionKey, -1), 0);
    loop.Frames(2);
    EXPECT_EQ(panel->State(), UserReportPanelState::Idle) << "the report arrived after the switch and was dropped";
    EXPECT_FALSE(panel->CurrentUserReport());

    CreateAndWait();
    EXPECT_EQ(panel->State(), UserReportPanelState::ShowingForm) << "a later report is kept";
    panel->CancelUserReport();
    EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
}

TEST_F(TesterTools, TheStoredSwitchIsReadWhenTheToolsStart) {
    for (int stored : {1, 0}) {
        prefs.SetInt(UserReportPanel::SimulateNoConnectionKey, stored);
        BuildOverlay();
        EXPECT_EQ(panel->simulateNoConnectionToggle->IsOn(), stored == 1);
    }
}

TEST_F(TesterTools, EachServerSwitchStoresItsServerEmptiesTheRefreshTokenAndRebootsOnce) {
    struct Case {
        const char* button;
        const char* stored;
    };
    const Case cases[] = {{"Dev", "Development"}, {"Test", "Test"}, {"Stg", "Staging"}, {"Prod", "Production"}};
    // The overlay's own buttons, as a tester presses them.
    auto doSwitch = [this](const std::string& button) {
        for (auto* object : panel->switchServerButtons) {
            if (object->Name() == button + "Server") object->GetComponent<Engine::Button>()->Press();
        }
    };
    panel->ToggleTools();  // the menu that holds them
    int reboots = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        api.SaveRefreshToken("refresh-token-value");
        doSwitch(c.button);
        EXPECT_EQ(prefs.GetString("serverType"), c.stored);
        EXPECT_EQ(api.RefreshToken(), "");
        ++reboots;
        loop.Frames(1);
        EXPECT_EQ(platform.destructions, reboots) << "one soft reboot";
        ASSERT_FALSE(QueuedNames().empty());
        EXPECT_EQ(QueuedNames().back(), "Reboot");
        reboot.Initialize();  // as the rebuilt container does
    }
}

TEST_F(TesterTools, ShiftAltBOpensAReportWhenTheHotkeyIsOn) {
    // Keys arrive at the frame's input step, as the window reads them.
    auto frameWithPress = [this](Engine::Key key) {
        auto pump = loop.Loop().AddPump(Engine::PumpOrder::Input, "keys", [key] { Engine::Keyboard::Press(key); });
        loop.Frames(1);
        pump.Dispose();
    };
    for (bool enabled : {false, true}) {
        SCOPED_TRACE(enabled);
        panel->IsHotkeyEnabled = enabled;
        Engine::Keyboard::ReleaseAll();
        Engine::Keyboard::Press(Engine::Key::LeftShift);
        frameWithPress(Engine::Key::B);  // without Alt
        EXPECT_EQ(panel->State(), UserReportPanelState::Idle);
        Engine::Keyboard::Release(Engine::Key::B);
        Engine::Keyboard::Press(Engine::Key::LeftAlt);
        loop.Frames(1);
        EXPECT_EQ(panel->State(), UserReportPanelState::Idle) << "holding the modifiers alone";
        frameWithPress(Engine::Key::B);
        EXPECT_EQ(panel->State(), enabled ? UserReportPanelState::ShowingForm : UserReportPanelState::Idle);
        panel->CancelUserReport();
    }
    Engine::Keyboard::ReleaseAll();
}

TEST_F(TesterTools, ACodeSentReportCarriesTheDescriptionAndBuildOnceAtATime) {
    user.SignIn("8a4f0e2c-1111-2222-3333-444444444444", "u1", "Ann");
    Korvane::Interactor::SendEventUserReport send;
    send.Setup(&reports, &user);
    send.Send("Lobby stuck");
    send.Send("second");  // ignored while the first is on its way
    loop.Frames(1);
    json report = SentReport();
    EXPECT_EQ(report["summary"], "Lobby stuck - 417");
    EXPECT_EQ(Names(report["fields"]), (std::vector<std::string>{"Description=Lobby stuck - [Ann] b417 v2.3.4"}));
    EXPECT_EQ(Names(report["dimensions"]), (std::vector<std::string>{"Platform.Version=LinuxPlayer.2.3.4"}));
    EXPECT_TRUE(send.IsBusy());
    http.Respond(*http.FindPending("/korvane/reports"), 201, R"({"id":"r1"})");
    loop.Frames(1);
    EXPECT_FALSE(send.IsBusy());
    EXPECT_FALSE(send.CurrentUserReport());
    EXPECT_EQ(http.Count(), 2u) << "ping and one report";
}

TEST_F(TesterTools, TheLibraryKeepsTheLastEventsAndMeasuresAndScrubsWhatLeaves) {
    for (int i = 0; i < 130; ++i) reports.LogEvent(Korvane::Interactor::Tracking::IUserReportEventLog::Level::Info, "e" + std::to_string(i));
    EXPECT_EQ(reports.Events().size(), 100u);
    EXPECT_EQ(reports.Events().front().message, "e30");
    loop.Frames(60 * 310);
    EXPECT_EQ(reports.Measures().size(), 300u);
    EXPECT_NEAR(reports.Measures().back().average, 1.0 / 60, 1e-9);

    reports.LogEvent(Korvane::Interactor::Tracking::IUserReportEventLog::Level::Warning,
                     std::string("device ") + RawDeviceId);
    CreateAndWait();
    panel->DescriptionInput->SetText(std::string("id ") + RawDeviceId + " Authorization: Bearer eyJhbGciOiJIUzI1NiJ9.abc.def");
    panel->SubmitUserReport();
    const std::string body = http.Request(*http.FindPending("/korvane/reports")).body;
    EXPECT_EQ(body.find(RawDeviceId), std::string::npos) << "the raw identifier never leaves";
    EXPECT_EQ(body.find("eyJhbGciOiJIUzI1NiJ9.abc.def"), std::string::npos) << "nor a bearer token";
}

TEST_F(TesterTools, ANonHttpsServiceAddressSendsNothingAndFailsTheReport) {
    settings.userReportUrl = "http://reports.korvane.test/user-reports";
    BuildOverlay();
    const size_t before = http.Count();
    CreateAndWait();
    panel->SubmitUserReport();
    loop.Frames(2);
    EXPECT_EQ(http.Count(), before) << "neither ping nor report";
    EXPECT_TRUE(panel->IsShowingError());
    EXPECT_EQ(logs.Count(Engine::LogType::Warning), 1u);
}

TEST_F(TesterTools, AReportWithoutAProjectIsStillShownAndSentWithAWarning) {
    settings.userReportProject = "";
    BuildOverlay();
    CreateAndWait();
    EXPECT_EQ(panel->State(), UserReportPanelState::ShowingForm);
    EXPECT_TRUE(logs.Contains("The user report has no project identifier"));
    panel->SubmitUserReport();
    ASSERT_TRUE(http.FindPending("/projects//reports"));
}

TEST_F(TesterTools, ATesterReachesTheFormAndSendsItWithTaps) {
    auto centre = [](const Engine::Component& c) {
        const auto r = c.Object().GetRectTransform()->WorldRect();
        return Engine::Vector2{r.x + r.width / 2, r.y + r.height / 2};
    };
    pointer.Click(centre(*panel->toolsButton));
    EXPECT_FALSE(panel->toolsMenu->ActiveSelf()) << "hidden tools take no taps";

    ContestTests::FakeToast toast;
    Korvane::Delivery::Settings::EnableUserReports tester;  // as the settings page's switch does it
    tester.showToast = &toast;
    tester.EnableReports();
    loop.Frames(1);
    pointer.Click(centre(*panel->toolsButton));
    ASSERT_TRUE(panel->toolsMenu->ActiveSelf());
    loop.Frames(1);
    pointer.Click(centre(*panel->UserReportButton));
    loop.Frames(2);
    ASSERT_EQ(panel->State(), UserReportPanelState::ShowingForm);
    const Engine::Graphic* top = SceneRig::events.RaycastTop(centre(*panel->UserReportButton));
    ASSERT_NE(top, nullptr);
    EXPECT_NE(&top->Object(), &panel->UserReportButton->Object()) << "the form covers the report button";

    Engine::Button* send = nullptr;
    for (auto* button : panel->UserReportForm->Object().GetComponentsInChildren<Engine::Button>()) {
        if (button->Object().Name() == "Send") send = button;
    }
    ASSERT_NE(send, nullptr);
    pointer.Click(centre(*send));
    loop.Frames(1);
    EXPECT_EQ(panel->State(), UserReportPanelState::SubmittingForm);
    EXPECT_TRUE(http.FindPending("/korvane/reports"));
}

}  // namespace
