#pragma once
#include <string>
#include <vector>

#include "engine/prefs/MemoryPreferences.h"
#include "server/gateway/ApiCaller.h"
#include "server/interactor/ApplicationSettings.h"
#include "server/interactor/ISoftRebootPlatform.h"
#include "server/interactor/RebootApp.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportEventRebootSafe.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/FakeHttpClient.h"
#include "tests/support/LoopRig.h"

namespace TestSupport {

// Records the engine steps of a soft reboot; what it destroys is up to the test.
class RecordingRebootPlatform final : public Korvane::Interactor::ISoftRebootPlatform {
public:
    void StopAllAnimations() override { ++animationStops; }
    void DestroyActiveObjectsExcept(const std::vector<std::string>& keep) override {
        ++destructions;
        kept = keep;
        if (onDestroy) onDestroy();
    }
    void LoadSceneAlone(std::string_view sceneName) override { loadedScenes.emplace_back(sceneName); }

    int animationStops = 0;
    int destructions = 0;
    std::vector<std::string> kept;
    std::vector<std::string> loadedScenes;
    std::function<void()> onDestroy;
};

inline Korvane::Interactor::ApplicationSettings TestSettings(const std::string& domain = "api.korvane.test") {
    Korvane::Interactor::ApplicationSettings s;
    s.identityServerIds = {"test-client", "test-secret-value", "openid korvane-api"};
    s.publicTenantId = "korvane-public";
    s.endPointsUrlBase = {"https://{DOMAIN}/connect/", "https://{DOMAIN}/{SERVICE-NAME}/api/",
                          "https://{DOMAIN}/{SERVICE-NAME}/hubs/{HUB-NAME}/{TENANT-ID}"};
    s.connectionSettings = {{Korvane::Entity::ServerConnectionType::Development, "dev.korvane.test"},
                            {Korvane::Entity::ServerConnectionType::Production, domain}};
    s.telemetryTrackUrl = "https://telemetry.korvane.test/v2/track";
    return s;
}

// The REST core on the loop rig, as most server tests need it: in-memory preferences, the event bus with its
// recorder, the reboot-safe queue, the soft reboot on a recording platform, the settings and the API caller,
// all sending through the recording HTTP client, or through a real client to the loopback server on `domain`.
class RestRig : public virtual LoopRig {
public:
    RestRig() : RestRig(http, "api.korvane.test") {}
    RestRig(Engine::IHttpClient& client, const std::string& domain) : settings(TestSettings(domain)) {
        queue.Inject(prefs, loop.Clock());
        reboot.Setup(queue, client, platform);
        reboot.Initialize();
        api.Setup(settings, reboot, bus, prefs, client);
    }
    RestRig(const RestRig&) = delete;
    RestRig& operator=(const RestRig&) = delete;

    // The names of the events in the reboot-safe queue, oldest first.
    std::vector<std::string> QueuedNames() const {
        std::vector<std::string> out;
        if (auto list = queue.LoadQueue()) {
            for (const auto& item : *list) out.push_back(EventRecorder::NameOf(item).value_or(""));
        }
        return out;
    }

    Engine::MemoryPreferences prefs;
    FakeHttpClient http{&loop.Loop()};
    Korvane::Interactor::Tracking::ReportEvent bus;
    EventRecorder events{bus};
    Korvane::Interactor::Tracking::ReportEventRebootSafe queue;
    RecordingRebootPlatform platform;
    Korvane::Interactor::ApplicationSettings settings;
    Korvane::Interactor::RebootApp reboot;
    Korvane::Gateway::ApiCaller api;
};

}  // namespace TestSupport
