#pragma once
#include <functional>

#include "engine/core/Observable.h"
#include "engine/core/Unit.h"

namespace Korvane::Gateway {

// Whether the device may go online before a server write, and the loss and return of the connection as the two
// hubs see it.
class ICheckConnectionGateway {
public:
    virtual ~ICheckConnectionGateway() = default;

    // True when the device reports a reachable network; otherwise opens the connection dialog ("Try again" that
    // runs `dialogCallback` when one is given, "Ok" otherwise) and answers false.
    virtual bool IsInternetConnectionAllowedIfNotShowPopUp(std::function<void()> dialogCallback) = 0;
    virtual bool IsInternetConnectionAllowed() const = 0;
    // The player's contest has ended: later hub drops no longer count as losses until the next battle.
    virtual void ReceiveGameFinishedLocally() = 0;
    virtual void ReceiveGameFinishedFromGameStatus() = 0;
    virtual const Engine::Observable<Engine::Unit>& OnConnectionLost() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnConnectionRegained() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnGameHubConnectionLostWhileInContest() const = 0;
    virtual const Engine::Observable<Engine::Unit>& OnNotificationHubConnectionLostWhileInContest() const = 0;
};

}  // namespace Korvane::Gateway
