#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/window/Window.h"
#include "home/delivery/NoticeView.h"
#include "home/delivery/SplashView.h"
#include "tests/home/StartUpRig.h"
#include "tests/support/OutputFolder.h"

namespace HomeTests {
namespace {

// The entry screens in their main states, drawn headless at the phone size and at one other size.
class StartUpScreensTest : public StartUpRig, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void OpenWindow() {
        Engine::WindowOptions options;
        options.headless = true;
        options.width = GetParam().first;
        options.height = GetParam().second;
        window = std::make_unique<Engine::Window>(loop.Loop(), options);
    }
    void Save(const std::string& name) {
        const std::string suffix =
            GetParam().first == 540 ? "" : "-" + std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
        auto file = TestSupport::OutputFile(name + suffix + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
    }
    void TearDown() override {
        Stop();
        window.reset();
        StartUpRig::TearDown();
    }

    std::unique_ptr<Engine::Window> window;
};

TEST_P(StartUpScreensTest, TheSplashOfAnUnknownDeviceShowsItsLayoutWithTheGetStartedButton) {
    server.Post("/identity", {{"autoRegister", false}});
    OpenWindow();
    Start();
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
        server.Reset();
        server.Post("/clientinfo", c.clientInfo);
        OpenWindow();
        Start();
        ASSERT_TRUE(PumpUntil([] { return Reached("NoticeView"); })) << logs.AllText();
        loop.Step(1);
        Save(c.file);
        Stop();
        window.reset();
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, StartUpScreensTest,
                         ::testing::Values(std::pair<int, int>{540, 960}, std::pair<int, int>{600, 900}));

}  // namespace
}  // namespace HomeTests
