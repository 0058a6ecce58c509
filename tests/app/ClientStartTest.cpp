/*
 * Starts the client through ClientStart and checks the services it provides, the containers built
 * on them, and how its HTTP client treats certificates and reports answers. The fixture prepares
 * the environment and data folder first, and each test then constructs ClientStart in its body, so
 * that the settings are in place when the client starts. Tests that only need containers step the
 * loop by fixed frames, while those that wait for the network go through Answered and PumpUntil,
 * which tie frames to real time. The data folder override and the environment variables apply to
 * the whole process, so the fixture undoes those that would disturb a later test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "app/ClientScenes.h"
#include "app/ClientStart.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/DataFolder.h"
#include "engine/core/IClock.h"
#include "engine/device/IInternetReachability.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/net/IHttpClient.h"
#include "engine/net/IHubConnectionFactory.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/installers/SceneContext.h"
#include "frame/gateway/INativeAlert.h"
#include "server/delivery/DisconnectedFromHttpBridge.h"
#include "server/delivery/HandleHttpEventFromBridge.h"
#include "telemetry/interactor/IReportEvent.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace SceneTests {
namespace {

using Korvane::Delivery::Installers::ProjectContext;
using Korvane::Delivery::Installers::SceneContext;
using Korvane::Scenes::ClientScenes;

// The run's own composition root, with its real services (stored preferences in a fresh data folder, the
// curl client, real hub connections, the desktop's reachability) on the virtual clock: the app-wide and the
// "Boot" containers build with every collaborator found.
class ClientStartTest : public ::testing::Test {
protected:
    // Members are constructed before this body runs, so the temporary folder already exists when
    // its path becomes the data folder.
    ClientStartTest() {
        ::setenv("KORVANE_SETTINGS", KORVANE_SOURCE_DIR "/config/settings.json", 1);
        Engine::DataFolder::SetOverride(data.Path());
        Engine::Screen::Reset();
    }
    // This body runs before the members are destroyed, so the override is lifted while the
    // temporary folder still exists, and the next test does not inherit its path or the CA file.
    ~ClientStartTest() override {
        Engine::DataFolder::SetOverride(std::nullopt);
        ::unsetenv("KORVANE_CA_FILE");
    }

    // Frames until done() holds, for at most a few seconds of real time; frames follow real time while the
    // wire answers, so no client timeout runs out early.
    bool PumpUntil(const std::function<bool()>& done) {
        // The steady clock never jumps, so a change of the system time cannot shorten or stretch
        // the wait.
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        // The condition is tested before the time limit: if it already holds, the call returns
        // true without running a frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            // Gives the processor away between frames, so the wait does not spin at full load
            // while the server answers.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            // Each frame gets the real time since the previous one, the sleep included. If a pass
            // took 3 ms, the virtual clock moves on by 0.003 s.
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }

    // Whether a GET of `url` through the run's HTTP client got an answer (any status): false when TLS refused it.
    std::optional<bool> Answered(Engine::IHttpClient& http, const std::string& url) {
        // Three outcomes are kept apart: true for a response with whatever status, false for a
        // request that ended without one, and empty when nothing came back within the limit of
        // PumpUntil.
        std::optional<bool> answered;
        Engine::HttpRequest request;
        request.url = url;
        http.Send(request, [&](const Engine::HttpRequest&, const Engine::HttpResponse* response) {
            // Only the presence of a response counts, so an error status from the server still
            // gives true.
            answered = response != nullptr;
        });
        if (!PumpUntil([&] { return answered.has_value(); })) return std::nullopt;
        return answered;
    }

    // Declared first and therefore destroyed last, after the loop, the scenes and the mixer.
    TestSupport::TempFolder data;
    TestSupport::LogCapture logs;
    // Has to come before the scene manager and the mixer, which are given this loop when they are
    // constructed.
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
};

// Looks at the platform container before any scene loads, then loads "Boot" and demands built
// contexts and a log without errors or exceptions.
TEST_F(ClientStartTest, ItsOwnServicesBuildTheAppWideAndBootContainersWithNothingMissing) {
    // A local of the test, so it is destroyed before the fixture's loop and scenes, which it was
    // given.
    Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
    Engine::Container& platform = client.Platform();
    EXPECT_EQ(ProjectContext::PlatformContainer(), &platform);
    EXPECT_NE(platform.TryGet<Engine::IPreferences>(), nullptr);
    EXPECT_NE(platform.TryGet<Engine::IHttpClient>(), nullptr);
    EXPECT_NE(platform.TryGet<Engine::IHubConnectionFactory>(), nullptr);
    // Compares addresses: the services must read the very clock that the test loop drives, or
    // frames would not move their time.
    EXPECT_EQ(platform.TryGet<Engine::IClock>(), &loop.Loop().Clock());
    EXPECT_NE(platform.TryGet<Engine::IInternetReachability>(), nullptr);
    EXPECT_NE(platform.TryGet<Korvane::Gateway::INativeAlert>(), nullptr);

    scenes.LoadScene(ClientScenes::Boot);
    loop.Frames(2);
    ProjectContext* project = ProjectContext::Current();
    ASSERT_NE(project, nullptr);
    EXPECT_TRUE(project->IsBuilt()) << logs.AllText();
    Engine::Scene* boot = scenes.GetScene(ClientScenes::Boot);
    ASSERT_NE(boot, nullptr);
    // Checked for null before the next line calls through it.
    ASSERT_NE(SceneContext::Of(*boot), nullptr);
    EXPECT_TRUE(SceneContext::Of(*boot)->IsBuilt());
    EXPECT_EQ(logs.Count(Engine::LogType::Error), 0u) << logs.AllText();
    EXPECT_EQ(logs.Count(Engine::LogType::Exception), 0u) << logs.AllText();
}

// Sends the same kind of request to three addresses of the test server, and only the one whose
// certificate and host name both fit may get an answer.
TEST_F(ClientStartTest, TheCaFileNamedForTheRunIsTrustedBesideTheSystemsAndVerificationStaysOn) {
    auto& server = TestSupport::DevServer::Shared();
    KORVANE_REQUIRE_DEVSERVER(server);
    server.Reset();
    ::setenv("KORVANE_CA_FILE", server.CaFile().c_str(), 1);
    // Constructed after KORVANE_CA_FILE is set, so that the variable is there when the client
    // creates its services. No scene is needed, as the HTTP client comes straight from the
    // platform container.
    Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
    auto& http = client.Platform().Get<Engine::IHttpClient>();

    EXPECT_EQ(Answered(http, server.BaseUrl() + "/"), std::optional<bool>(true));
    // Expects an explicit false. A request that merely timed out gives an empty optional, which is
    // not equal to it, so a silent server cannot pass for a refusal.
    EXPECT_EQ(Answered(http, server.UntrustedUrl() + "/"), std::optional<bool>(false));
    EXPECT_EQ(Answered(http, server.WrongHostUrl() + "/"), std::optional<bool>(false));
}

// Listens on the app-wide event bus while the HTTP client from the platform container sends two
// requests, and counts the correlation events that name each URL.
TEST_F(ClientStartTest, TheRunningClientReportsOneCorrelationEventPerAnswer) {
    auto& server = TestSupport::DevServer::Shared();
    KORVANE_REQUIRE_DEVSERVER(server);
    server.Reset();
    ::setenv("KORVANE_CA_FILE", server.CaFile().c_str(), 1);
    Korvane::Scenes::ClientStart client(loop.Loop(), scenes);
    scenes.LoadScene(ClientScenes::Boot);
    loop.Frames(2);

    Engine::GameObject* bridge = scenes.FindWithTag("HttpEventBridge");
    ASSERT_NE(bridge, nullptr) << "the app-wide root carries the bridge once \"Boot\" has loaded";
    // The bridge must be in the persistent scene, so that it stays when "Boot" gives way to
    // another scene.
    EXPECT_EQ(bridge->GetScene(), &scenes.PersistentScene());
    EXPECT_NE(bridge->GetComponent<Korvane::Delivery::HandleHttpEventFromBridge>(), nullptr);
    EXPECT_NE(bridge->GetComponent<Korvane::Delivery::DisconnectedFromHttpBridge>(), nullptr);

    ASSERT_NE(ProjectContext::Current(), nullptr);
    auto& bus = ProjectContext::Current()->GetContainer().Get<Korvane::Interactor::Tracking::IReportEvent>();
    std::vector<std::string> correlations;
    // Subscribed before the first request is sent, so no event can slip past. Events of other
    // types are ignored.
    auto subscription = bus.OnEventReported().Subscribe([&](const Korvane::Interactor::Tracking::TelemetricData& e) {
        if (e.Type == Korvane::Entity::Telemetry::TelemetryEventType::Correlation) {
            correlations.push_back(e.Get("eventName").value_or(""));
        }
    });
    auto& http = client.Platform().Get<Engine::IHttpClient>();
    const std::string first = server.BaseUrl() + "/";
    // A route the server does not know still gives a response, so it must be reported just like
    // the first one.
    const std::string second = server.BaseUrl() + "/no-such-route";
    ASSERT_EQ(Answered(http, first), std::optional<bool>(true));
    ASSERT_EQ(Answered(http, second), std::optional<bool>(true));
    // Leaves room for events that are published in a frame after the HTTP callback.
    loop.Frames(2);

    auto count = [&](const std::string& url) {
        // Compares whole strings, because the first URL is the beginning of the second. A search
        // for the part ending in "/" would also find "/no-such-route" and count 2 in place of 1.
        return std::count(correlations.begin(), correlations.end(), "HttpResponse - " + url);
    };
    EXPECT_EQ(count(first), 1) << ::testing::PrintToString(correlations);
    EXPECT_EQ(count(second), 1) << ::testing::PrintToString(correlations);
    subscription.Dispose();
}

}  // namespace
}  // namespace SceneTests
