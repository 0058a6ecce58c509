/*
 * Builds the telemetry routers in a real container to check that the order of binding does not
 * matter and that the gateway is optional. Events enter through the reporting interface and errors
 * through the log, and both should end at the one gateway.
 */
#include <gtest/gtest.h>

#include "engine/core/Container.h"
#include "engine/core/Log.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "telemetry/interactor/TelemetryExceptionHandler.h"
#include "tests/support/FakeTelemetryFunctions.h"
#include "tests/support/LogCapture.h"

namespace {

using namespace Korvane::Interactor::Tracking;
using namespace Korvane::Interactor::Tracking::Telemetry;
using Korvane::Entity::Telemetry::TelemetryEventType;

// The routers are bound before the bus and the gateway; they set up right after their own injection.
void BindTelemetry(Engine::Container& container) {
    container.BindSingle<TelemetryExceptionHandler>();
    container.BindSingle<ReportToTelemetry>();
    container.BindSingle<ReportEvent, IReportEvent>();
}

TEST(TelemetryBinding, RoutersReachTheGatewayBoundAfterThem) {
    TestSupport::LogCapture log;
    TestSupport::FakeTelemetryFunctions telemetry;
    Engine::Container container("app");
    BindTelemetry(container);
    // Bound last on purpose: the routers are already registered and must still find it when they
    // report.
    container.BindInstance<TestSupport::FakeTelemetryFunctions, ITelemetryFunctions>(telemetry);
    // `Build` returns an empty optional on success and otherwise the problem, so the assertion
    // stops the test before `Get` is used.
    ASSERT_EQ(container.Build(), std::nullopt);
    container.Get<IReportEvent>().Report("SU-AccountCreated", TelemetryEventType::Ui);
    Engine::Log::Error("[Api] boom");
    EXPECT_EQ(telemetry.Count("TrackEvent"), 1u);
    EXPECT_EQ(telemetry.Count("TrackException"), 1u);
    container.Dispose();
    // The log outlives the container. The count stays at 1 only if disposing the container also
    // detached the handler from it.
    Engine::Log::Error("[Api] after the container");
    EXPECT_EQ(telemetry.Count("TrackException"), 1u);
}

TEST(TelemetryBinding, WithoutAGatewayTheContainerBuildsAndReportsGoNowhere) {
    TestSupport::LogCapture log;
    Engine::Container container("app");
    BindTelemetry(container);
    ASSERT_EQ(container.Build(), std::nullopt);
    // Both calls have routers but no target behind them, and must drop their item without
    // throwing.
    EXPECT_NO_THROW(container.Get<IReportEvent>().Report("X", TelemetryEventType::Network));
    EXPECT_NO_THROW(Engine::Log::Error("no gateway yet"));
    container.Dispose();
}

}  // namespace
