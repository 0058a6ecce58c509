#include <gtest/gtest.h>

#include "app/ClientScenes.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Toggle.h"
#include "scenes/TesterToolsOverlay.h"
#include "telemetry/delivery/Logger.h"
#include "telemetry/delivery/UserReportPanel.h"
#include "tests/support/ClientRig.h"

namespace {

// The overlay as the app builds it: part of the persistent root, injected by the app-wide container.
TEST(TesterToolsInApp, TheOverlayIsPartOfThePersistentRootHiddenAndWiredToTheAppsServices) {
    TestSupport::ClientRig client;
    Korvane::Scenes::ClientScenes::Register(client.scenes);
    client.preferences.SetInt(Korvane::UserReportPanel::SimulateNoConnectionKey, 1);
    client.scenes.LoadScene(Korvane::Scenes::ClientScenes::Boot);
    client.loop.Frames(2);

    auto* panel = client.scenes.FindObjectOfType<Korvane::UserReportPanel>(true);
    ASSERT_NE(panel, nullptr);
    Engine::GameObject* overlay = panel->Object().Parent()->Parent();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->Name(), Korvane::Scenes::TesterToolsOverlay::ObjectName);
    EXPECT_FALSE(panel->Object().Parent()->GetComponent<Engine::Canvas>()->Enabled());
    EXPECT_FALSE(panel->Object().Parent()->GetComponent<Engine::GraphicRaycaster>()->Enabled());
    EXPECT_EQ(panel->GetConfiguration().serviceUrl, "https://localhost:8443/user-reports");
    EXPECT_EQ(panel->GetConfiguration().projectIdentifier, "korvane");
    EXPECT_TRUE(panel->simulateNoConnectionToggle->IsOn()) << "read from the stored switch";
    EXPECT_TRUE(client.logs.Contains("Tried to simulate lost connection in live build. It will be ignored"));

    auto* logger = panel->GetComponent<Korvane::Logger>();
    ASSERT_NE(logger, nullptr);
    EXPECT_EQ(logger->logTypes, (std::vector<Engine::LogType>{Engine::LogType::Error, Engine::LogType::Assert,
                                                               Engine::LogType::Warning, Engine::LogType::Exception}));
    EXPECT_TRUE(client.logs.Contains("Log file: "));
}

}  // namespace
