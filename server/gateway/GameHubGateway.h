#pragma once
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/entity/MessageData.h"
#include "server/gateway/BaseServiceGateway.h"

namespace Korvane::Interactor {
class DetectApplicationEvents;
class IActiveGameInfoGateway;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Gateway::Communication::MicroServices {

// The game hub (service "gameplay", hub "game"), opened per contest with the contest's id as "gameId". Passes
// every server invocation on as MessageData for the lobby and match gateways, and reports it. The contest
// screens close it with Dispose when the contest ends, which also ends its focus and quit subscriptions.
class GameHubGateway final : public BaseServiceGateway, public Engine::Initializable {
public:
    GameHubGateway();

    void Inject(Engine::Resolver& resolve);
    void Setup(Interactor::DetectApplicationEvents& detectApplicationEvents,
               Interactor::IActiveGameInfoGateway& activeGameInfoGateway, Interactor::Tracking::IReportEvent& reportEvent);
    void Initialize() override;

    const Engine::Observable<MessageData>& OnMessageReceived() const { return messageReceived; }

protected:
    void OnMessage(const std::string& name, const std::string& data) override;

private:
    Interactor::DetectApplicationEvents* detectApplicationEvents = nullptr;
    Interactor::IActiveGameInfoGateway* activeGameInfoGateway = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Engine::Subject<MessageData> messageReceived;
};

}  // namespace Korvane::Gateway::Communication::MicroServices
