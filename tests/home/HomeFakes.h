/*
 * Plays the connection check for home tests: both queries say yes without looking at anything, the
 * game-finished calls do nothing, and the loss and regain signals are public subjects that a test
 * fires by hand.
 */
#pragma once
// Stand-ins for the home tests.
#include <functional>

#include "engine/core/Subject.h"
#include "server/gateway/ICheckConnectionGateway.h"

namespace HomeTests {

// Always online; the test fires the connection signals itself.
class OnlineConnection final : public Korvane::Gateway::ICheckConnectionGateway {
public:
    bool IsInternetConnectionAllowedIfNotShowPopUp(std::function<void()>) override { return true; }
    bool IsInternetConnectionAllowed() const override { return true; }
    void ReceiveGameFinishedLocally() override {}
    void ReceiveGameFinishedFromGameStatus() override {}
    // The three loss observables return the same subject, so firing lost reaches the subscribers
    // of each of them at once.
    const Engine::Observable<Engine::Unit>& OnConnectionLost() const override { return lost; }
    const Engine::Observable<Engine::Unit>& OnConnectionRegained() const override { return regained; }
    const Engine::Observable<Engine::Unit>& OnGameHubConnectionLostWhileInContest() const override { return lost; }
    const Engine::Observable<Engine::Unit>& OnNotificationHubConnectionLostWhileInContest() const override { return lost; }

    Engine::Subject<Engine::Unit> lost;
    Engine::Subject<Engine::Unit> regained;
};

}  // namespace HomeTests
