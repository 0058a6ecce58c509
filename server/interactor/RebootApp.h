#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "frame/interactor/ISoftReboot.h"

namespace Engine {
class IHttpClient;
class IHubConnectionFactory;
class MainLoop;
}
namespace Korvane::Interactor::Tracking {
class IReportEventRebootSafe;
}

namespace Korvane::Interactor {

class ISoftRebootPlatform;

// The soft reboot: the way out of every state the app cannot repair. Tears the running app down to the device
// libraries' own objects and starts again from "Boot", so that every use case and gateway is built anew while
// the stored preferences and files stay. Runs once at a time.
//
// The reboot is usually asked for from inside a callback of an object it destroys (an HTTP answer of a
// gateway, a hub message, a button). So the reports and the animation stop happen at once, and the HTTP
// shutdown, the destruction of the scene objects and the load of "Boot" run at the next safe point of the
// frame (the late scene step, after every callback of the frame has returned); until then every further
// request to reboot is only reported.
class RebootApp final : public Engine::Initializable, public ISoftReboot {
public:
    RebootApp();
    ~RebootApp() override;

    void Inject(Engine::Resolver& resolve);
    // For tests and for wiring without a container.
    void Setup(Tracking::IReportEventRebootSafe& reportEventSafe, Engine::IHttpClient& http,
               ISoftRebootPlatform& platform, Engine::IHubConnectionFactory* hubs = nullptr);
    void Initialize() override;

    void Reboot() override;
    bool IsRebooting() const { return isRebooting; }
    const std::vector<std::string>& DontDestroyObjectNames() const { return dontDestroyObjectNames; }

    // The objects the device libraries create for themselves and expect to live for the whole process:
    // product analytics, the native-dialog plugin's two managers and its vendor's root, purchases, push.
    static const std::vector<std::string>& KeepList();
    static constexpr const char* BootScene = "Boot";

private:
    struct Pending;

    bool isRebooting = false;
    std::vector<std::string> dontDestroyObjectNames;
    Tracking::IReportEventRebootSafe* reportEventSafe = nullptr;
    Engine::IHttpClient* http = nullptr;
    Engine::IHubConnectionFactory* hubs = nullptr;  // the hub connections end with the HTTP client
    ISoftRebootPlatform* platform = nullptr;
};

}  // namespace Korvane::Interactor
