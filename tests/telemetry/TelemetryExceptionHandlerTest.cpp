/*
 * Writes lines to the global log and looks at what the exception handler passes on to a fake
 * telemetry gateway. The handler listens from `OnInjected` until `Dispose`, and in between it
 * filters lines by type and content and masks secrets.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "telemetry/entity/TelemetryHost.h"
#include "telemetry/interactor/ExceptionReporter.h"
#include "telemetry/interactor/TelemetryExceptionHandler.h"
#include "tests/support/FakeTelemetryFunctions.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Interactor::Tracking::Telemetry;
using Korvane::Entity::Telemetry::TelemetryHost;

class TelemetryExceptionHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        handler.Inject(telemetry);
        // Listening starts here, so the gateway has to be injected first.
        handler.OnInjected();
    }
    void TearDown() override { handler.Dispose(); }

    TestSupport::LogCapture log;
    TestSupport::FakeTelemetryFunctions telemetry;
    TelemetryExceptionHandler handler;
};

TEST_F(TelemetryExceptionHandlerTest, OnlyErrorAndExceptionLinesBecomeItems) {
    Engine::Log::Info("plain");
    Engine::Log::Warning("warned");
    Engine::Log::Assert("asserted");
    Engine::Log::Error("[Api] failed");
    Engine::Log::Exception("Exception in frame: boom", "at Frame()");
    ASSERT_EQ(telemetry.calls.size(), 2u);
    // The three texts are message, stack and type. A plain error has no stack and passes an empty
    // string, not an absent value.
    EXPECT_EQ(telemetry.calls[0].texts, (std::vector<std::optional<std::string>>{"[Api] failed", "", "Error"}));
    EXPECT_EQ(telemetry.calls[1].texts,
              (std::vector<std::optional<std::string>>{"Exception in frame: boom", "at Frame()", "Exception"}));
}

TEST_F(TelemetryExceptionHandlerTest, LinesNamingTheTelemetryDomainAreDropped) {
    // A failed send can itself be logged as an error. Reporting that line would cause another
    // send, which could fail and be logged in turn.
    Engine::Log::Error("POST https://" + TelemetryHost::TelemetryDomain() + "/v2/track failed");
    EXPECT_EQ(telemetry.Count("TrackException"), 0u);
}

TEST_F(TelemetryExceptionHandlerTest, TheSameErrorTwiceGivesTwoItems) {
    Engine::Log::Error("same");
    Engine::Log::Error("same");
    // There is no merging of equal lines: each one counts as its own occurrence.
    EXPECT_EQ(telemetry.Count("TrackException"), 2u);
}

TEST_F(TelemetryExceptionHandlerTest, SecretsAreMaskedBeforeTheyReachTelemetry) {
    Engine::Log::Error("GET https://h/hub?access_token=abc.def failed");
    ASSERT_EQ(telemetry.calls.size(), 1u);
    EXPECT_EQ(telemetry.calls[0].texts[0]->find("abc.def"), std::string::npos);
}

TEST_F(TelemetryExceptionHandlerTest, ReportedExceptionsReachTelemetryWithTheirTypeAndMessage) {
    Korvane::Interactor::ExceptionReporter::LogException(std::runtime_error("logout failed"));
    ASSERT_EQ(telemetry.calls.size(), 1u);
    EXPECT_EQ(*telemetry.calls[0].texts[0], "std::runtime_error: logout failed");
    // The type is "Error" and not "Exception", so a reported exception arrives the way an ordinary
    // error line does, with its C++ type put in front of the message.
    EXPECT_EQ(*telemetry.calls[0].texts[2], "Error");
}

TEST_F(TelemetryExceptionHandlerTest, DisposeStopsListening) {
    // `TearDown` disposes the handler again after this, so a second call has to be harmless.
    handler.Dispose();
    Engine::Log::Error("after dispose");
    EXPECT_TRUE(telemetry.calls.empty());
}

}  // namespace
