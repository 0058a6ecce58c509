#pragma once
#include <memory>
#include <string>

#include "engine/media/Resources.h"
#include "engine/media/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/window/IScreenCapture.h"
#include "scenes/TesterToolsOverlay.h"
#include "server/interactor/SimulateLostInternet.h"
#include "telemetry/delivery/UserReportPanel.h"
#include "telemetry/gateway/UserReportClient.h"
#include "tests/contest/ContestFakes.h"
#include "tests/support/FakeUserGateway.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RestRig.h"
#include "tests/support/SceneRig.h"

namespace TelemetryTests {

// A screen of a fixed picture: the top half light, the bottom half dark.
class PictureScreen final : public Engine::IScreenCapture {
public:
    PictureScreen(int width, int height) : width(width), height(height) {}
    Engine::TexturePtr Capture() override {
        ++captures;
        auto texture = Engine::Texture::Create(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                texture->SetPixel(x, y, y < height / 2 ? Engine::Color32{230, 230, 250, 255} : Engine::Color32{40, 30, 90, 255});
            }
        }
        return texture;
    }
    int width;
    int height;
    int captures = 0;
};

// The testers' overlay as the persistent root builds it, on the REST rig's settings, preferences, API caller
// and soft reboot, with a report library that sends through the rig's HTTP client (recording, or a real one).
class TesterToolsRig : public TestSupport::SceneRig, public TestSupport::RestRig {
public:
    static constexpr const char* RawDeviceId = "3c1f8e0a-77d2-4b8e-9a51-0f6c2d4e8b17";

    explicit TesterToolsRig(Engine::IHttpClient* client = nullptr,
                            std::string serviceUrl = "https://reports.korvane.test/user-reports",
                            Engine::IScreenCapture* capture = nullptr)
        : reports(client ? *client : http, loop.Clock(), capture ? capture : &screen, RawDeviceId,
                  {{"DeviceId", "hashed"}, {"Platform", "LinuxPlayer"}, {"Version", "2.3.4"}}) {
        settings.userReportUrl = std::move(serviceUrl);
        settings.userReportProject = "korvane";
        Engine::Resources::Shared().Register<std::string>("AppVersion", [] { return std::make_shared<std::string>("2.3.4"); });
        user.buildVersion = 417;
    }
    ~TesterToolsRig() {
        Engine::Resources::Shared().Register<std::string>("AppVersion", [] { return std::shared_ptr<std::string>(); });
    }

    // The overlay in a scene of its own; its object starts at the next frame.
    void BuildOverlay() {
        BuildScene("tools", [&](Engine::Scene&) {
            auto& root = Engine::GameObject::Create("Root");
            panel = &Korvane::Scenes::TesterToolsOverlay::Build(root);
            panel->Setup(&user, nullptr, &settings, &reboot, &api, &simulate, &prefs, &reports);
        });
        loop.Frames(1);
    }

    TestSupport::LogCapture logs;
    PictureScreen screen{540, 960};
    TestSupport::FakeUserGateway user;
    Korvane::Interactor::SimulateLostInternet simulate;
    Korvane::Gateway::UserReportClient reports;
    Korvane::UserReportPanel* panel = nullptr;
};

}  // namespace TelemetryTests
