#pragma once
#include <string_view>

#include "engine/scene/Component.h"

namespace Korvane::Gateway {
class ICheckConnectionGateway;
}
namespace Korvane::Interactor {
class IShowToast;
}

namespace Korvane::Delivery {

// On the HTTP event bridge object beside HandleHttpEventFromBridge: takes the bridge's connection messages.
// A lost or regained connection is told by the connection watch and the hubs, so each handler leaves it to
// them and does nothing; the messages are still taken here so that they are not dropped unhandled.
class DisconnectedFromHttpBridge final : public Engine::Component {
public:
    static constexpr std::string_view NullResponseMessage = "ReceiveDisconnectedFromHttpRequestByNullResponse";
    static constexpr std::string_view TimeOutMessage = "ReceiveDisconnectedFromHttpRequestByTimeOut";
    static constexpr std::string_view ConnectedMessage = "ReceiveConnectedFromHttpRequest";

    void Inject(Engine::Resolver& resolve) override;
    void OnMessage(std::string_view message, const std::any& argument) override;

    void ReceiveDisconnectedFromHttpRequestByNullResponse() {}
    void ReceiveDisconnectedFromHttpRequestByTimeOut() {}
    void ReceiveConnectedFromHttpRequest() {}

    // Filled by the scene's container when it binds them.
    Gateway::ICheckConnectionGateway* checkConnectionServerGateway = nullptr;
    Interactor::IShowToast* showToast = nullptr;
};

}  // namespace Korvane::Delivery
