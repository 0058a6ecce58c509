/*
 * Looks up two optional collaborators and routes three named connection messages to their
 * handlers, which have empty bodies. Messages are matched by exact name, the argument is ignored,
 * and an unknown name passes without effect.
 */
#include "server/delivery/DisconnectedFromHttpBridge.h"

#include "engine/core/Resolver.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/ICheckConnectionGateway.h"

namespace Korvane::Delivery {

// Either pointer may be null after this, so check before use.
void DisconnectedFromHttpBridge::Inject(Engine::Resolver& resolve) {
    checkConnectionServerGateway = resolve.TryGet<Gateway::ICheckConnectionGateway>();
    showToast = resolve.TryGet<Interactor::IShowToast>();
}

void DisconnectedFromHttpBridge::OnMessage(std::string_view message, const std::any&) {
    if (message == NullResponseMessage) {
        ReceiveDisconnectedFromHttpRequestByNullResponse();
    } else if (message == TimeOutMessage) {
        ReceiveDisconnectedFromHttpRequestByTimeOut();
    } else if (message == ConnectedMessage) {
        ReceiveConnectedFromHttpRequest();
    }
}

}  // namespace Korvane::Delivery
