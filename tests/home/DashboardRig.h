#pragma once
// The dashboard scene of the app on the client rig (fakes for the network), with the dashboard shown as after a
// signed-in start, a headless window for screenshots and helpers for the contest records.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "app/ClientScenes.h"
#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "engine/scene/GameObject.h"
#include "engine/window/Window.h"
#include "frame/delivery/views/UISegue.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/LiveGameDisplayer.h"
#include "home/delivery/SplashView.h"
#include "server/entity/GameInfoEntity.h"
#include "tests/support/ClientRig.h"
#include "tests/support/OutputFolder.h"

namespace HomeTests {

using Korvane::Delivery::Dashboard::LiveGameDisplayer;
using Korvane::Delivery::Views::DashboardView;
using Korvane::Entity::ConsolationPrizeEntity;
using Korvane::Entity::GameInfoEntity;
using Korvane::Entity::PrizeCategory;
using Korvane::Entity::PrizeEntity;
using Korvane::Scenes::ClientScenes;

// A public contest whose lobby opens `lobbyIn` seconds from now and which starts `startIn` seconds from now.
inline GameInfoEntity Contest(const Engine::IClock& clock, double lobbyIn, double startIn, PrizeCategory main = PrizeCategory::Other,
                       PrizeCategory consolation = PrizeCategory::Other, int winners = 3) {
    const auto now = Engine::UtcNow(clock);
    const auto start = now + std::chrono::duration_cast<Engine::TimeSpan>(std::chrono::duration<double>(startIn));
    const int lobby = static_cast<int>(startIn - lobbyIn);
    return GameInfoEntity(*Engine::Guid::Parse("5b1e2f5e-7a3c-4c1a-9f0e-1d2c3b4a5f60"), "korvane",
                          Korvane::Entity::LobbyInfo(*Engine::Guid::Parse("0c9d8e7f-6a5b-4c3d-8e1f-2a3b4c5d6e7f"), lobby, 100),
                          start, "https://korvane.test/terms", Korvane::Entity::MediaInfo{},
                          PrizeEntity(main, main == PrizeCategory::Cash ? "£1,000" : "A <b>PS5</b> console",
                                      "The newest console, delivered to your door.", "", "https://korvane.test/ps5"),
                          ConsolationPrizeEntity(consolation, consolation == PrizeCategory::Cash ? "£50" : "Headphones",
                                                 "Wireless, noise cancelling.", "", winners, ""),
                          "", std::nullopt);
}

// The dashboard scene of the app on the client rig (fakes for the network), with the dashboard shown.
class DashboardRig : public ::testing::Test {
protected:
    // The window's size in pixels (the phone's 540 x 960 unless a fixture asks for another).
    explicit DashboardRig(int width = 540, int height = 960)
        : window(client.loop.Loop(), [width, height] {
              Engine::WindowOptions options;
              options.headless = true;
              options.width = width;
              options.height = height;
              return options;
          }()) {}

    void SetUp() override {
        ClientScenes::Register(client.scenes);
        client.scenes.LoadScene(ClientScenes::Boot);
        client.loop.Frames(2);
        for (int i = 0; i < 10 && !client.scenes.IsLoaded(ClientScenes::Dashboard); ++i) client.loop.Frames(1);
        ASSERT_TRUE(client.scenes.IsLoaded(ClientScenes::Dashboard));
        client.loop.Frames(2);
        view = dynamic_cast<DashboardView*>(Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes("DashboardView"));
        ASSERT_NE(view, nullptr);
        // As a signed-in player's start does: the splash moves on to the dashboard.
        auto* splash = dynamic_cast<Korvane::Delivery::Views::SplashView*>(
            Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes("SplashView"));
        ASSERT_NE(splash, nullptr);
        splash->segueToDash->Perform();
        client.loop.Step(1.5);
        ASSERT_TRUE(view->IsVisible());
        card = view->liveGameDisplayer;
        ASSERT_NE(card, nullptr);
    }

    // The one automatic join after a start is taken, so that a live card here does not join by itself.
    void SpendAutomaticJoin() {
        client.App().Get<Korvane::Interactor::AutoJoinLobbyWhenOpenedFromNotification>().OnJoinablePublicGameSetUp(
            Contest(client.loop.Clock(), -1, 100), [] {});
    }
    static bool Active(const Engine::GameObject* object) { return object && object->ActiveInHierarchy(); }
    std::filesystem::path Save(const char* name) {
        auto file = TestSupport::OutputFile(name);
        EXPECT_TRUE(window.SaveScreenshot(file));
        std::printf("screenshot: %s\n", file.c_str());
        return file;
    }
    size_t SceneLoads() const {
        const std::string text = client.logs.AllText();
        size_t count = 0;
        for (size_t at = text.find("Loading the contest scene"); at != std::string::npos;
             at = text.find("Loading the contest scene", at + 1)) {
            ++count;
        }
        return count;
    }

    TestSupport::ClientRig client;
    Engine::Window window;
    DashboardView* view = nullptr;
    LiveGameDisplayer* card = nullptr;
};

}  // namespace HomeTests
