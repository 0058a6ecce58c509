// The whole client against the loopback server over TLS, from the dashboard's join into the lobby screen: the
// lobby connects the game hub for the contest, its "Join" is answered with the lobby, the countdown and the
// player count show, and the contest's start moves the lobby to the battle.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/ClientScenes.h"
#include "app/ClientStart.h"
#include "contest/delivery/GameLobbyView.h"
#include "contest/delivery/UserCountDisplayer.h"
#include "contest/interactor/JoinPublicGame.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/DataFolder.h"
#include "engine/device/DeviceIdentifier.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/views/UISegue.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::Game::GameLobbyView;
using Korvane::Delivery::Installers::ProjectContext;
using Korvane::Scenes::ClientScenes;
using nlohmann::json;

// The server runs in real time while the client runs on a virtual clock, so the fixture sets that
// clock to the present once and PumpUntil then moves both on together.
class LobbyWireTest : public ::testing::Test {
protected:
    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        // The server is shared within the process, so it is cleared before this test seeds its own
        // contest.
        server().Reset();
        json settings = json::parse(std::ifstream(KORVANE_SOURCE_DIR "/config/settings.json"));
        const std::string domain = "127.0.0.1:" + std::to_string(server().Port());
        // Every connection in the settings is pointed at the loopback port, and the result goes to
        // a copy in the temporary folder, so the file in the source tree stays as it is.
        for (auto& entry : settings["connectionSettings"]) entry["domain"] = domain;
        settingsFile = data.Path() / "settings.json";
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before the client is told where to find it.
        std::ofstream(settingsFile) << settings.dump();
        ::setenv("KORVANE_SETTINGS", settingsFile.c_str(), 1);
        ::setenv("KORVANE_CA_FILE", server().CaFile().c_str(), 1);
        Engine::DataFolder::SetOverride(data.Path());
        Engine::Screen::Reset();
        // The server schedules its contest on the real UTC clock.
        loop.Clock().Set(std::chrono::time_point_cast<Engine::UtcTime::duration>(std::chrono::system_clock::now()));
        seeded = server().Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 300}});
        ASSERT_TRUE(seeded.contains("gameId")) << seeded.dump();
    }
    void TearDown() override {
        // The override is static state and would otherwise leave later tests in this process
        // pointing at a temporary folder that is gone.
        Engine::DataFolder::SetOverride(std::nullopt);
        ::unsetenv("KORVANE_CA_FILE");
    }

    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    // Frames in real time, the virtual clock following it, until done() holds.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        // The condition is tested before each frame, so one that already holds returns true
        // without running any. On running out of time the result is false and the caller decides
        // how to report it.
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
            // The short sleep keeps the loop from spinning and leaves time for the answers from
            // the network to arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            // Each frame lasts as long as the real time since the previous one. The same reading
            // becomes the next starting point, so no time is lost and the virtual clock does not
            // drift from the server's.
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }

    // The container belongs to the project context that loading the boot scene brings up, so this
    // may be used only after SignIn has checked that the context exists.
    Engine::Container& App() { return ProjectContext::Current()->GetContainer(); }

    // Turns the callback-based login into a blocking step: both callbacks set the flag that the
    // pump waits for, and only the failing one fills in the error.
    void SignIn() {
        scenes.LoadScene(ClientScenes::Boot);
        loop.Frames(2);
        ASSERT_NE(ProjectContext::Current(), nullptr);
        bool done = false;
        std::optional<std::string> failure;
        const std::string deviceId = Engine::DeviceIdentifier(data.Path()).Value();
        App().Get<Korvane::Interactor::LoginUser>().Login(
            deviceId, "", [&] { done = true; },
            [&](const std::optional<std::string>& e) {
                // An error without a text still has to count as a failure, so it gets a
                // placeholder; an empty optional here would read as success.
                failure = e.value_or("<no answer>");
                done = true;
            },
            false);
        ASSERT_TRUE(PumpUntil([&] { return done; })) << "no sign-in answer";
        ASSERT_FALSE(failure) << *failure;
    }

    // Members are destroyed in reverse order, so the folder outlives everything that may still use
    // its files, and the loop outlives the scenes and the mixer built on it.
    TestSupport::TempFolder data;
    std::filesystem::path settingsFile;
    json seeded;
    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
};

TEST_F(LobbyWireTest, TheLobbyJoinsOverTheHubCountsDownAndMovesToTheBattleWhenTheContestStarts) {
    const std::string contestId = seeded["gameId"];
    // The client start comes before SignIn because both work on the same scene manager, and SignIn
    // loads the boot scene by name.
    Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
    SignIn();
    auto& upcoming = App().Get<Korvane::Interactor::RetrieveUpcomingPublicGame>();
    App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();
    ASSERT_TRUE(PumpUntil([&] { return upcoming.Game().has_value(); })) << logs.AllText();
    App().Get<Korvane::Interactor::Game::JoinPublicGame>().Join(upcoming.Game());
    // No frame runs between the join and this check, so joining has to set the active contest at
    // once; the game scene loaded next depends on it.
    ASSERT_TRUE(App().Get<Korvane::Interactor::IActiveGameInfoGateway>().Game()) << logs.AllText();

    // The scene "Game" as the dashboard's join handler loads it; the lobby comes in.
    scenes.LoadScene(ClientScenes::Game);
    loop.Frames(2);
    auto* lobby = dynamic_cast<GameLobbyView*>(Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes(
        "GameLobbyView"));
    ASSERT_NE(lobby, nullptr);
    lobby->SetVisible(true);
    lobby->ViewWillAppear(nullptr);
    lobby->ViewAppeared();
    auto* counter = lobby->Object().GetComponentInChildren<Korvane::Delivery::Game::UserCountDisplayer>();
    ASSERT_NE(counter, nullptr);

    // The placeholder gives way only when the server has answered "Join", so this wait covers the
    // connection, the call and its reply.
    ASSERT_TRUE(PumpUntil([&] { return lobby->countdown->GetText() != GameLobbyView::NoCountdownText; }))
        << logs.AllText();
    EXPECT_TRUE(lobby->WasJoinedToAGame());
    const std::string shown = lobby->countdown->GetText();
    // The contest was seeded 300 s ahead, which would be 05:00. Sign-in, dashboard and join take
    // real seconds that differ from run to run, so three neighbouring values are accepted.
    EXPECT_TRUE(shown == "04:58" || shown == "04:57" || shown == "04:56") << shown;
    // The count is the server's: its bots and this player.
    auto state = server().Get("/game/state?gameId=" + contestId);
    ASSERT_TRUE(state["members"].is_array()) << state.dump();
    EXPECT_EQ(counter->Value(), static_cast<int>(state["members"].size()));
    EXPECT_EQ(counter->userCounter->GetText(), std::to_string(counter->Value()));

    // The server is told to start the contest, which saves waiting out the remaining minutes of
    // the countdown.
    server().Post("/game/start", {{"gameId", contestId}});
    ASSERT_TRUE(PumpUntil([&] { return lobby->HasShownMatchView(); })) << logs.AllText();
    EXPECT_FALSE(lobby->IsCountdownRunning());
    EXPECT_TRUE(logs.Contains("[LobbyView] Going to GameView"));
}

}  // namespace
}  // namespace SceneTests
