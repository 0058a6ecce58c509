// The testers' overlay drawn headless in its main states, for people to look at.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/window/Window.h"
#include "telemetry/delivery/LogTimeAndGameIdSetter.h"
#include "tests/support/OutputFolder.h"
#include "tests/telemetry/TesterToolsFixture.h"

namespace {

struct Size {
    int width;
    int height;
};

class TesterToolsScreens : public ::testing::TestWithParam<Size> {
protected:
    TesterToolsScreens() : window(MakeWindow(rig, GetParam())) {}

    static std::unique_ptr<Engine::Window> MakeWindow(TelemetryTests::TesterToolsRig& rig, Size size) {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = size.width;
        options.height = size.height;
        return std::make_unique<Engine::Window>(rig.loop.Loop(), options);
    }

    void Reveal() {
        auto* canvasObject = rig.panel->Object().Parent();
        canvasObject->GetComponent<Engine::Canvas>()->SetEnabled(true);
        canvasObject->GetComponent<Engine::GraphicRaycaster>()->SetEnabled(true);
        rig.panel->toolsButton->SetInteractable(true);
        if (auto* clock = rig.scenes.FindObjectOfType<Korvane::Utils::LogTimeAndGameIdSetter>(true)) {
            clock->Setup(&rig.user, nullptr, &rig.loop.Clock());
        }
    }

    void Save(const std::string& state) {
        rig.loop.Frames(2);
        const auto size = GetParam();
        auto file = TestSupport::OutputFile("tester-tools-" + state + "-" + std::to_string(size.width) + "x" +
                                            std::to_string(size.height) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }

    TelemetryTests::TesterToolsRig rig;
    std::unique_ptr<Engine::Window> window;
};

TEST_P(TesterToolsScreens, RevealedFormSubmittingAndError) {
    rig.BuildOverlay();
    Save("hidden");
    Reveal();
    rig.user.SignIn("8a4f0e2c-1111-2222-3333-444444444444", "u1", "Ann");
    rig.panel->ToggleTools();
    Save("revealed");

    // The report's screenshots are of this very window.
    Korvane::Gateway::UserReportClient client(rig.http, rig.loop.Clock(), window.get(), rig.RawDeviceId,
                                              {{"Platform", "LinuxPlayer"}, {"Version", "2.3.4"}});
    client.Configure(rig.panel->GetConfiguration());
    rig.panel->Setup(&rig.user, nullptr, &rig.settings, &rig.reboot, &rig.api, &rig.simulate, &rig.prefs, &client);
    rig.panel->CreateUserReport();
    rig.loop.Frames(1);
    rig.panel->DescriptionInput->SetText("The hand stayed on rock after I chose paper, then the round ended.");
    rig.panel->SummaryInput->SetText("Hand did not change");
    Save("form");

    rig.panel->SubmitUserReport();
    rig.loop.Frames(1);
    auto index = *rig.http.FindPending("/korvane/reports");
    auto request = rig.http.Calls()[index].request;
    request->bytesToSend = 1000;
    request->bytesSent = 420;
    Save("submitting");

    rig.http.Respond(index, 500, "{}");
    Save("error");
}

INSTANTIATE_TEST_SUITE_P(Sizes, TesterToolsScreens, ::testing::Values(Size{540, 960}, Size{600, 900}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
