// The whole client against the loopback server over TLS: the dashboard-loaded signal brings the seeded public
// contest and its cover picture (from the cache the second time), and a client killed in the lobby countdown
// resumes the contest in the scene "Game" at its next sign-in.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/gateway/IActiveGameInfoGateway.h"
#include "contest/interactor/GetGameMedia.h"
#include "contest/interactor/JoinPublicGame.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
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
#include "frame/delivery/installers/ProjectContext.h"
#include "app/ClientScenes.h"
#include "app/ClientStart.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::Installers::ProjectContext;
using Korvane::Scenes::ClientScenes;
using nlohmann::json;

// Both client starts in the test share this fixture's data folder, loop and scene manager. What
// the second start knows of the first has to come from the stored files or from the server.
class HardCloseWireTest : public ::testing::Test {
protected:
    // The order matters: the server is reset before the contest is seeded, and settings, CA file,
    // data folder and clock are all in place before the test constructs a client.
    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server());
        server().Reset();
        // The run's settings, pointed at the loopback server's port.
        json settings = json::parse(std::ifstream(KORVANE_SOURCE_DIR "/config/settings.json"));
        const std::string domain = "127.0.0.1:" + std::to_string(server().Port());
        for (auto& entry : settings["connectionSettings"]) entry["domain"] = domain;
        settingsFile = data.Path() / "settings.json";
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and complete before a client reads it.
        std::ofstream(settingsFile) << settings.dump();
        ::setenv("KORVANE_SETTINGS", settingsFile.c_str(), 1);
        ::setenv("KORVANE_CA_FILE", server().CaFile().c_str(), 1);
        Engine::DataFolder::SetOverride(data.Path());
        Engine::Screen::Reset();
        // The server schedules its contest on the real UTC clock.
        loop.Clock().Set(std::chrono::time_point_cast<Engine::UtcTime::duration>(std::chrono::system_clock::now()));
        // The lobby opens at once and the contest starts 600 seconds later. The waits here last 10
        // seconds at most, so the client stays in the countdown for the whole test.
        seeded = server().Post("/game/public", {{"lobbyOpensInSeconds", 0}, {"startsAfterLobbySeconds", 600}});
        // Without an id the test body could not name the contest, so setup stops here and shows
        // the server's reply.
        ASSERT_TRUE(seeded.contains("gameId")) << seeded.dump();
    }
    // Runs after a failed test too, so neither the data folder nor the CA file carries over to the
    // next one.
    void TearDown() override {
        Engine::DataFolder::SetOverride(std::nullopt);
        ::unsetenv("KORVANE_CA_FILE");
    }

    static TestSupport::DevServer& server() { return TestSupport::DevServer::Shared(); }

    // Feeds measured real time into the loop, so virtual time keeps pace with the server. It
    // returns false once `seconds` have passed without the condition holding.
    bool PumpUntil(const std::function<bool()>& done, double seconds = 10) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::duration<double>(seconds)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }

    // Usable only after "Boot" has loaded, because it dereferences the current context. It looks
    // the context up on each call, so after the second start it gives the new container.
    Engine::Container& App() { return ProjectContext::Current()->GetContainer(); }

    // Starts the client, loads "Boot" and signs the device in as the splash does.
    void SignIn() {
        scenes.LoadScene(ClientScenes::Boot);
        loop.Frames(2);
        ASSERT_NE(ProjectContext::Current(), nullptr);
        ASSERT_TRUE(ProjectContext::Current()->IsBuilt()) << logs.AllText();
        // One flag covers both outcomes: the success callback sets it alone, the failure callback
        // also fills `failure`. The wait thus ends on either answer.
        bool done = false;
        std::optional<std::string> failure;
        // Built from the fixture's data folder, which stays the same for both starts.
        const std::string deviceId = Engine::DeviceIdentifier(data.Path()).Value();
        App().Get<Korvane::Interactor::LoginUser>().Login(
            deviceId, "", [&] { done = true; },
            [&](const std::optional<std::string>& e) {
                // A failure without a message still stores a text, as an empty optional would look
                // like success in the last check.
                failure = e.value_or("<no answer>");
                done = true;
            },
            false);
        ASSERT_TRUE(PumpUntil([&] { return done; })) << "no sign-in answer";
        ASSERT_FALSE(failure) << *failure;
    }

    // Comes first among the members and is destroyed last, so the folder outlasts the objects that
    // work with files in it.
    TestSupport::TempFolder data;
    std::filesystem::path settingsFile;
    json seeded;
    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
};

// The block holds the first run, up to a stored lobby record. The code after it clears the scenes,
// starts a second client on the same data and expects that record to lead back into the contest.
TEST_F(HardCloseWireTest, ALobbyKilledMidCountdownResumesInTheContestScene) {
    const std::string contestId = seeded["gameId"];
    {
        // Lives only inside this block, so the first client is gone before the second one is
        // constructed.
        Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
        SignIn();
        // The dashboard-loaded signal brings the seeded contest.
        auto& upcoming = App().Get<Korvane::Interactor::RetrieveUpcomingPublicGame>();
        App().Get<Korvane::Interactor::LoadDashboard>().EventLoaded();
        // The contest arrives from the server, so frames have to run until the use case holds it.
        ASSERT_TRUE(PumpUntil([&] { return upcoming.Game().has_value(); })) << logs.AllText();
        EXPECT_EQ(upcoming.Game()->Id().ToString(), contestId);

        // Its cover picture, downloaded once and then read from the cache before the call returns.
        auto& media = App().Get<Korvane::Interactor::GetGameMedia>();
        Engine::SpritePtr cover;
        bool answered = false;
        media.GetDashboardCoverImage(upcoming.Game(), [&](Engine::SpritePtr s) {
            cover = std::move(s);
            answered = true;
        });
        // The first picture has to travel over the network, so its callback is awaited.
        ASSERT_TRUE(PumpUntil([&] { return answered; }));
        ASSERT_TRUE(cover);
        Engine::SpritePtr again;
        media.GetDashboardCoverImage(upcoming.Game(), [&](Engine::SpritePtr s) { again = std::move(s); });
        // No frames run between the request and this check. An empty sprite here would mean that
        // the answer did not come from within the call.
        EXPECT_TRUE(again);
        // Two requests for the cover, but a single one at the server: the second never reached the
        // network.
        EXPECT_EQ(server().Requests("/media/dashboard.png").size(), 1u);

        // Join it and wait in its lobby: the lobby record is stored.
        auto& join = App().Get<Korvane::Interactor::Game::JoinPublicGame>();
        join.Join(upcoming.Game());
        auto& active = App().Get<Korvane::Interactor::IActiveGameInfoGateway>();
        // Joining must set the active contest at once, as the connect handler below dereferences
        // it.
        ASSERT_TRUE(active.Game()) << logs.AllText();
        auto& hub = App().Get<Korvane::Gateway::Communication::MicroServices::GameHubGateway>();
        auto& lobby = App().Get<Korvane::Interactor::Communication::MicroServices::ILobbyServiceGateway>();
        bool joined = false;
        auto joinedSub = lobby.OnLobbyJoined().Subscribe([&] { joined = true; });
        // Both subscriptions exist before Connect is called. The chain runs from the connection
        // event to JoinLobby and from there to the joined event, and a late subscriber could miss
        // its step.
        auto connectedSub = hub.OnConnected().Subscribe([&](uint32_t) { lobby.JoinLobby(*active.Game(), false); });
        hub.Connect(contestId, false);
        ASSERT_TRUE(PumpUntil([&] { return joined; })) << logs.AllText();
        // The handler writes to a local of this block, so it is detached before that local goes
        // out of scope.
        joinedSub.Dispose();
        connectedSub.Dispose();
        // This stored key is what the second start depends on.
        EXPECT_TRUE(client.Platform().Get<Engine::IPreferences>().HasKey("lobbyDataForRecover"));
        // The app is killed here: no reset, the stored preferences stay as they are.
    }
    for (Engine::Scene* scene : scenes.LoadedScenes()) {
        // Walks over a copy of the root list, so that destroying objects cannot change the list
        // under the loop.
        for (auto* root : std::vector<Engine::GameObject*>(scene->RootObjects())) root->Destroy();
    }
    // Called after Destroy, as in the destructor of ClientScene, so that the removal is carried
    // through before the next client starts.
    scenes.LateUpdate();

    Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
    SignIn();
    auto& recovery = App().Get<Korvane::Interactor::RecoverLobbyOrGameState>();
    // Read straight after signing in, without further frames, so the recovery must have been
    // recognised by the time the sign-in reports success.
    EXPECT_TRUE(recovery.CameFromRecoveryFromLobby);
    EXPECT_EQ(App().Get<Korvane::Gateway::ApiCaller>().GetCurrentTenantId(), "korvane");
    auto& active = App().Get<Korvane::Interactor::IActiveGameInfoGateway>();
    ASSERT_TRUE(active.Game());
    // The id has to match the seeded contest, since an active contest alone could be a different
    // one.
    EXPECT_EQ(active.Game()->Id().ToString(), contestId);
    // The record is used up by the recovery, so it is not left behind for a further start.
    EXPECT_FALSE(client.Platform().Get<Engine::IPreferences>().HasKey("lobbyDataForRecover"));
    // The scene change needs more frames after the sign-in, and gets 3 seconds in place of the
    // usual 10.
    ASSERT_TRUE(PumpUntil([&] { return scenes.GetScene(ClientScenes::Game) != nullptr; }, 3));
    EXPECT_TRUE(recovery.CameFromRecoveryFromLobby);  // the flag survives into the contest scene
}

}  // namespace
}  // namespace SceneTests
