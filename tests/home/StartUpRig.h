#pragma once
// The run's own composition root (real preferences in a fresh data folder, the curl client, real hubs) on the
// virtual clock, against devserver over TLS on loopback: "Boot" leads into the entry screens as in a run.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/ClientScenes.h"
#include "telemetry/entity/BuildVersion.h"
#include "app/ClientStart.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/DataFolder.h"
#include "engine/prefs/SqlitePreferences.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/EventSystem.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/interactor/IShowDialog.h"
#include "server/interactor/LoadDashboard.h"
#include "tests/support/DevServer.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestLoop.h"

namespace HomeTests {

class StartUpRig : public ::testing::Test {
protected:
    void SetUp() override {
        KORVANE_REQUIRE_DEVSERVER(server);
        server.Reset();
        const std::string settings = (data.Path() / "settings.json").string();
        std::ifstream in(KORVANE_SOURCE_DIR "/config/settings.json");
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string from = "127.0.0.1:8443";
        const std::string to = "127.0.0.1:" + std::to_string(server.Port());
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
        std::ofstream(settings) << text;
        ::setenv("KORVANE_SETTINGS", settings.c_str(), 1);
        ::setenv("KORVANE_CA_FILE", server.CaFile().c_str(), 1);
        Engine::DataFolder::SetOverride(data.Path());
        // The build's version texts as a run registers them, so that a test can store "LastVersion" before the
        // first start whatever ran before it.
        Korvane::Entity::Telemetry::BuildVersion::RegisterResourcesIfMissing();
        Engine::Screen::Reset();
    }
    void TearDown() override {
        Stop();
        Engine::DataFolder::SetOverride(std::nullopt);
        ::unsetenv("KORVANE_CA_FILE");
    }

    // Values stored before the app starts, as a previous run left them.
    void StoreBeforeStart(const std::vector<std::pair<std::string, std::string>>& values) {
        Engine::SqlitePreferences preferences(Engine::SqlitePreferences::DefaultPath());
        for (const auto& [key, value] : values) preferences.SetString(key, value);
        preferences.Save();
    }

    // Starts the app as a run does and records every dashboard-loaded signal with whether the dashboard was
    // already showing at that moment.
    void Start() {
        client = std::make_unique<Korvane::Scenes::ClientStart>(loop.Loop(), scenes);
        scenes.LoadScene(Korvane::Scenes::ClientScenes::Boot);
        loop.Frames(1);
        ASSERT_NE(Korvane::Delivery::Installers::ProjectContext::Current(), nullptr) << logs.AllText();
        App().Get<Korvane::Interactor::LoadDashboard>().OnLoaded().Subscribe([this](uint32_t) {
            auto* dashboard = View("DashboardView");
            dashboardShownAtSignal.push_back(dashboard && dashboard->IsVisible());
        });
    }
    void Stop() {
        client.reset();
        dashboardShownAtSignal.clear();
    }

    Engine::Container& App() { return Korvane::Delivery::Installers::ProjectContext::Current()->GetContainer(); }
    static Korvane::Delivery::Views::UIView* View(const char* name) {
        return Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes(name);
    }
    template <class T>
    static T* ViewAs(const char* name) {
        return dynamic_cast<T*>(View(name));
    }
    static bool Shown(const char* name) {
        auto* view = View(name);
        return view && view->IsVisible();
    }
    // The entry screens led on to the screen: it shows and the router has gone (before their first frame every
    // screen is still visible).
    static bool Reached(const char* name) { return Shown(name) && !Shown("DesignateView"); }
    Korvane::Delivery::DialogView& Dialog() {
        return dynamic_cast<Korvane::Delivery::DialogView&>(App().Get<Korvane::Interactor::IShowDialog>());
    }

    // Frames until done() holds, for at most ten seconds of real time; the frames follow real time, so that
    // no client timeout runs out early while the wire answers.
    bool PumpUntil(const std::function<bool()>& done) {
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (!done()) {
            if (std::chrono::steady_clock::now() - start > std::chrono::seconds(10)) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = std::chrono::steady_clock::now();
            loop.Frame(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        return true;
    }
    // Frames without time passing, long enough in real time for a request on its way to reach the server.
    void Settle() {
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            loop.Frame(0);
        }
    }

    size_t Requests(std::string_view path) { return server.Requests(path).size(); }
    // The grant types of the token requests so far, in order.
    std::vector<std::string> Grants() {
        std::vector<std::string> grants;
        for (const auto& request : server.Requests("/connect/token")) {
            const auto& form = request["form"];
            grants.push_back(form.is_object() && form.contains("grant_type") ? form["grant_type"].get<std::string>()
                                                                              : "");
        }
        return grants;
    }

    TestSupport::DevServer& server = TestSupport::DevServer::Shared();
    TestSupport::TempFolder data;
    TestSupport::LogCapture logs;
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};
    std::unique_ptr<Korvane::Scenes::ClientStart> client;
    std::vector<bool> dashboardShownAtSignal;
};

}  // namespace HomeTests
