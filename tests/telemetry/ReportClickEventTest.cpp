/*
 * Checks that pressing a button reports a ButtonTap event carrying the button's path in the scene.
 * Each test builds a small object tree, attaches the reporter through AddReporter and reads the
 * outcome from the event recorder or the log. The path runs from the nearest screen, or from the
 * top-level object when there is no screen, down to the button.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "frame/delivery/views/UIView.h"
#include "telemetry/delivery/ReportClickEvent.h"
#include "telemetry/interactor/ReportEvent.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneTestFixture.h"

namespace {

using Korvane::Delivery::Telemetry::ReportClickEvent;
using Korvane::Entity::Telemetry::TelemetryEventType;

class ReportClickEventTest : public TestSupport::SceneTest {
protected:
    ReportClickEvent& AddReporter(Engine::GameObject& object) {
        auto& reporter = object.AddComponent<ReportClickEvent>();
        // The bus is handed over while the scene is still being built, before any press can
        // happen.
        reporter.Inject(&bus);
        return reporter;
    }

    TestSupport::LogCapture log;
    Korvane::Interactor::Tracking::ReportEvent bus;
    // Declared after the bus because it is constructed from it; members are destroyed in reverse,
    // so the recorder also goes first.
    TestSupport::EventRecorder events{bus};
};

TEST_F(ReportClickEventTest, ReportsThePathFromTheEnclosingScreen) {
    Engine::Button* button = nullptr;
    ReportClickEvent* reporter = nullptr;
    BuildScene("clicks", [&](Engine::Scene&) {
        auto& root = Engine::GameObject::Create("Root");
        auto& screen = root.CreateChild("S");
        screen.AddComponent<Korvane::Delivery::Views::UIView>();
        auto& b = screen.CreateChild("P").CreateChild("B");
        button = &b.AddComponent<Engine::Button>();
        reporter = &AddReporter(b);
    });
    // S carries the UIView, so the path starts there and Root above it is left out.
    EXPECT_EQ(reporter->ButtonPath(), "S/P/B");
    button->Press();
    button->Press();
    // Two presses give two events; repeated taps are not merged.
    EXPECT_EQ(events.Count("ButtonTap"), 2u);
    EXPECT_TRUE(events.HasWith("ButtonTap", TelemetryEventType::Ui, "ButtonPath", "S/P/B"));
}

TEST_F(ReportClickEventTest, WithoutAScreenThePathStartsAtTheTopLevelObject) {
    ReportClickEvent* reporter = nullptr;
    BuildScene("loose", [&](Engine::Scene&) {
        auto& b = Engine::GameObject::Create("Top").CreateChild("Row").CreateChild("Go");
        b.AddComponent<Engine::Button>();
        reporter = &AddReporter(b);
    });
    EXPECT_EQ(reporter->ButtonPath(), "Top/Row/Go");
}

TEST_F(ReportClickEventTest, AnObjectWithoutAButtonLogsTheErrorAndStaysInert) {
    BuildScene("nobutton", [&](Engine::Scene&) {
        AddReporter(Engine::GameObject::Create("Panel").CreateChild("Label"));
    });
    EXPECT_TRUE(log.Contains("[ReportClickEvent] Panel/Label is missing a Button component."));
    // Exactly one error is logged, and its text names the object by its path from the top-level
    // object.
    EXPECT_EQ(log.Count(Engine::LogType::Error), 1u);
    EXPECT_EQ(events.Count(), 0u);
}

}  // namespace
