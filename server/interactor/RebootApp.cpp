#include "server/interactor/RebootApp.h"

#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/net/IHttpClient.h"
#include "engine/net/IHubConnectionFactory.h"
#include "server/interactor/EngineSoftRebootPlatform.h"
#include "telemetry/interactor/IReportEventRebootSafe.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"RebootApp"};
}  // namespace

using Entity::Telemetry::TelemetryEventType;

// The part of a reboot that runs at the safe point. It holds only what outlives the app-wide container (the
// engine's platform steps and a copy of the keep-list), since the container and this RebootApp are destroyed
// by it.
struct RebootApp::Pending {
    ISoftRebootPlatform* platform = nullptr;
    Engine::IHttpClient* http = nullptr;
    Engine::IHubConnectionFactory* hubs = nullptr;
    std::vector<std::string> keep;
    Engine::Subscription pump;

    void Run() {
        pump.Dispose();
        // Every request and connection still in flight ends here, without its callback; answers that arrived
        // in this frame before the safe point have reached their gateways (a second 401 among them only
        // reports that a reboot runs). The hub connections go with it, at once and without their events. The
        // client is then ready to be set up again by the new container.
        http->Shutdown();
        if (hubs) hubs->AbortAll();
        http->Reset();
        platform->DestroyActiveObjectsExcept(keep);
        platform->LoadSceneAlone(BootScene);
    }
};

RebootApp::RebootApp() = default;
RebootApp::~RebootApp() = default;

const std::vector<std::string>& RebootApp::KeepList() {
    static const std::vector<std::string> names = {
        "AnalyticsLibraryRuntime", "NativeDialogManager", "NativeDialogEventManager",
        "NativeDialogVendorRoot",  "PurchaseLibraryRuntime", "PushLibraryRuntime",
    };
    return names;
}

void RebootApp::Inject(Engine::Resolver& resolve) {
    auto* steps = resolve.TryGet<ISoftRebootPlatform>();
    Setup(resolve.Get<Tracking::IReportEventRebootSafe>(), resolve.Get<Engine::IHttpClient>(),
          steps ? *steps : EngineSoftRebootPlatform::Shared(), resolve.TryGet<Engine::IHubConnectionFactory>());
}

void RebootApp::Setup(Tracking::IReportEventRebootSafe& queue, Engine::IHttpClient& client,
                      ISoftRebootPlatform& steps, Engine::IHubConnectionFactory* hubFactory) {
    reportEventSafe = &queue;
    http = &client;
    platform = &steps;
    hubs = hubFactory;
}

void RebootApp::Initialize() {
    isRebooting = false;
    dontDestroyObjectNames = KeepList();
}

void RebootApp::Reboot() {
    if (isRebooting) {
        reportEventSafe->Report("RebootTriedButAlreadyRebooting", "stack", "No Stack", TelemetryEventType::Ui);
        return;
    }
    reportEventSafe->Report("Reboot", "stack", "No Stack", TelemetryEventType::Ui);
    isRebooting = true;
    ClassLog.Info("Reboot");
    platform->StopAllAnimations();

    auto pending = std::make_shared<Pending>();
    pending->platform = platform;
    pending->http = http;
    pending->hubs = hubs;
    pending->keep = dontDestroyObjectNames;
    auto* loop = Engine::MainLoop::CurrentOrNull();
    if (!loop) {
        pending->Run();
        return;
    }
    pending->pump = loop->AddPump(Engine::PumpOrder::LateScene, "SoftReboot", [pending] { pending->Run(); });
}

}  // namespace Korvane::Interactor
