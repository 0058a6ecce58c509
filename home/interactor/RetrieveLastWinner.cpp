/*
 * Connects three signals to one request for the last winner. Each signal calls Retrieve, whose
 * answer replaces the stored winner and is then emitted. Setup must come before Initialize or
 * Retrieve, as both use the stored pointers.
 */
#include "home/interactor/RetrieveLastWinner.h"

#include "home/gateway/ILastWinnerGateway.h"
#include "server/gateway/ICheckConnectionGateway.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/LoadDashboard.h"

namespace Korvane::Interactor::Communication {

void RetrieveLastWinner::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Gateway::ILastWinnerGateway>(), resolve.Get<LoadDashboard>(),
          resolve.Get<Gateway::ICheckConnectionGateway>(), resolve.Get<DetectApplicationEvents>());
}

void RetrieveLastWinner::Setup(Gateway::ILastWinnerGateway& lastWinnerGateway, LoadDashboard& dashboard,
                               Gateway::ICheckConnectionGateway& connection, DetectApplicationEvents& events) {
    gateway = &lastWinnerGateway;
    loadDashboard = &dashboard;
    checkConnection = &connection;
    applicationEvents = &events;
}

void RetrieveLastWinner::Initialize() {
    disposables.Add(loadDashboard->OnLoaded().Subscribe([this] { Retrieve(); }));
    disposables.Add(checkConnection->OnConnectionRegained().Subscribe([this] { Retrieve(); }));
    disposables.Add(applicationEvents->OnAppGainedFocusWhileLoggedIn().Subscribe([this] { Retrieve(); }));
}

void RetrieveLastWinner::Dispose() {
    disposables.Dispose();
    // Ending the subscriptions stops new requests from the signals; the lifetime concerns answers
    // still on their way, whose callback captures this object.
    life.End();
}

void RetrieveLastWinner::Retrieve() {
    gateway->RetrieveLast(life.Guard([this](const Winner& winner) {
        // Stored before the emission, so a subscriber that calls LastWinner() gets the same value
        // it was handed.
        lastWinner = winner;
        onRetrieved.OnNext(winner);
    }));
}

}  // namespace Korvane::Interactor::Communication
