// Tester reports against the loopback server's user-report service over real TLS.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "tests/support/DevServerRig.h"
#include "tests/telemetry/TesterToolsFixture.h"

namespace {

using Korvane::UserReportPanelState;
using nlohmann::json;

class UserReportWire : public TestSupport::DevServerRig, public TelemetryTests::TesterToolsRig {
protected:
    UserReportWire() : TesterToolsRig(client.get(), server().BaseUrl() + "/user-reports") {}
    void SetUp() override {
        DevServerRig::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        BuildOverlay();
    }
    void TearDown() override {
        DevServerRig::TearDown();
    }
    json Received() { return server().Get("/user-reports"); }
};

TEST_F(UserReportWire, AReportWithItsScreenshotsIsTakenAndTheProgressEndsAt100) {
    ASSERT_TRUE(PumpQuietly([&] { return Received()["pings"].size() == 1; })) << "the tools ping at start";
    user.SignIn("8a4f0e2c-1111-2222-3333-444444444444", "u1", "Zoë");
    panel->CreateUserReport();
    loop.Frames(1);
    ASSERT_EQ(panel->State(), UserReportPanelState::ShowingForm);
    panel->DescriptionInput->SetText(std::string("Stuck ✋ on ") + RawDeviceId + " Bearer eyJhbGciOiJIUzI1NiJ9.abc.def");
    panel->SubmitUserReport();
    ASSERT_TRUE(PumpQuietly([&] { return panel->State() == UserReportPanelState::Idle; }, 20));
    EXPECT_FALSE(panel->IsShowingError());
    EXPECT_EQ(panel->ProgressText->GetText(), "100%");

    json got = Received();
    EXPECT_TRUE(got["refused"].empty()) << got["refused"].dump();
    ASSERT_EQ(got["reports"].size(), 1u);
    const json& report = got["reports"][0];
    EXPECT_EQ(report["projectIdentifier"], "korvane");
    EXPECT_EQ(report["screenshots"].size(), 2u) << "both pictures checked as PNGs by the service";
    EXPECT_EQ(report["thumbnail"]["height"], 512);
    const std::string text = report.dump();
    EXPECT_EQ(text.find(RawDeviceId), std::string::npos);
    EXPECT_EQ(text.find("eyJhbGciOiJIUzI1NiJ9.abc.def"), std::string::npos);
    EXPECT_NE(report["summary"].get<std::string>().find("Stuck ✋ on "), std::string::npos) << "UTF-8 arrives intact";
    EXPECT_NE(report["summary"].get<std::string>().find(" - [Zoë] b417"), std::string::npos);
}

TEST_F(UserReportWire, AScriptedFailureShowsTheErrorForTenSecondsAndDropsTheReport) {
    server().Script({{"path", "/user-reports/api/projects/korvane/reports"}, {"status", 500}});
    panel->CreateUserReport();
    loop.Frames(1);
    panel->SubmitUserReport();
    ASSERT_TRUE(PumpQuietly([&] { return !panel->IsSubmitting(); }, 20));
    EXPECT_TRUE(panel->IsShowingError());
    EXPECT_TRUE(panel->ErrorPopup->Enabled());
    EXPECT_FALSE(panel->CurrentUserReport());
    loop.Step(10.1);
    EXPECT_FALSE(panel->IsShowingError());
    EXPECT_TRUE(Received()["reports"].empty());
    EXPECT_EQ(server().Requests("/user-reports/api/projects/korvane/reports").size(), 1u) << "not retried";
}

}  // namespace
