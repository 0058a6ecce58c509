#pragma once
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"

namespace Engine {
class IHttpClient;
}
namespace Korvane::Gateway::Communication::MicroServices {
class GameHubGateway;
}
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}

namespace Korvane::Interactor {

class SetHttpTimeouts;

// The tester switch that simulates a lost connection. This is a live build: starting a simulation is refused
// with a warning, so stopping one has nothing to undo.
class SimulateLostInternet final : public Engine::Initializable, public Engine::Disposable {
public:
    static constexpr bool IsLiveBuild = true;

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IHttpClient& http, SetHttpTimeouts& setHttpTimeouts,
               Gateway::Communication::MicroServices::GameHubGateway& gameHubGateway,
               Communication::MicroServices::INotificationServiceGateway& notificationGateway);
    void Initialize() override { isSimulatingNoConnection = false; }
    void Dispose() override {}

    void StartSimulatingNoConnection();
    void StopSimulatingNoConnection();
    bool IsSimulatingNoConnection() const { return isSimulatingNoConnection; }

private:
    Engine::IHttpClient* http = nullptr;
    SetHttpTimeouts* setHttpTimeouts = nullptr;
    Gateway::Communication::MicroServices::GameHubGateway* gameHubGateway = nullptr;
    Communication::MicroServices::INotificationServiceGateway* notificationGateway = nullptr;
    bool isSimulatingNoConnection = false;
};

}  // namespace Korvane::Interactor
