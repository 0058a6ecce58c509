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

namespace {

// The service's own checks, so that a client fault shows as a refusal rather than passing unnoticed.
TEST_F(UserReportWire, TheServiceRefusesMalformedReportsAndUnknownProjects) {
    const std::string png1x1 =
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC";
    auto report = [&](const std::string& project, const std::string& picture) {
        return R"({"projectIdentifier":")" + project + R"(","summary":"s","dimensions":[],"fields":[],)"
               R"("deviceMetadata":[],"events":[],"measures":[],"screenshots":[{"width":1,"height":1,"dataBase64":")" +
               picture + R"("}],"thumbnail":null})";
    };
    struct Case {
        const char* name;
        std::string path;
        std::string body;
        int status;
        const char* reason;  // the refusal recorded, "" for none
    };
    const std::string reports = "/user-reports/api/projects/korvane/reports";
    const Case cases[] = {
        {"a well-formed report", reports, report("korvane", png1x1), 201, ""},
        {"not JSON", reports, "{", 400, "body is not JSON"},
        {"another project in the body", reports, report("other", png1x1), 400, "project does not match"},
        {"a picture that is not a PNG", reports, report("korvane", "aGVsbG8gd29ybGQgaGVsbG8gd29ybGQ="), 400,
         "screenshot is not a PNG"},
        {"an unknown project", "/user-reports/api/projects/other/reports", report("other", png1x1), 404, ""},
    };
    size_t refusals = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::HttpRequest request;
        request.method = Engine::HttpMethod::Post;
        request.url = server().BaseUrl() + c.path;
        request.headers.Set("Content-Type", "application/json");
        request.body = c.body;
        std::optional<int> status;
        client->SendWebRequest(std::move(request), [&](const Engine::HttpRequest&, const Engine::HttpResponse* r) {
            status = r ? r->statusCode : 0;
        });
        ASSERT_TRUE(PumpQuietly([&] { return status.has_value(); }));
        EXPECT_EQ(*status, c.status);
        const json refused = Received()["refused"];
        if (*c.reason) {
            ASSERT_EQ(refused.size(), ++refusals);
            EXPECT_EQ(refused.back()["reason"], c.reason);
        } else {
            EXPECT_EQ(refused.size(), refusals);
        }
    }
}

}  // namespace
