/*
 * Runs a one-shot countdown that match events and status answers keep pushing back; when it runs
 * out, Fire logs, reports and notifies the subscribers. Inject resolves the collaborators and
 * passes them to Setup, which has to run before Initialize because the subscriptions there
 * dereference the stored pointers. Restarts go through Arm, and a finished game cancels the
 * countdown through EndTrackingDueToGameFinish.
 */
#include "contest/interactor/DetectGameInactivity.h"

#include "contest/interactor/GetGameStatus.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"DetectInactivity"};
}  // namespace

using Gateway::Communication::MicroServices::MatchContextData;
using Gateway::Communication::MicroServices::PlayerStatus;

void DetectGameInactivity::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::IMatchServiceGateway>(), resolve.Get<Communication::GetGameStatus>(),
          resolve.Get<Tracking::IReportEvent>(), Engine::MainLoop::Current().GetScheduler());
}

void DetectGameInactivity::Setup(Communication::MicroServices::IMatchServiceGateway& matchGateway,
                                 Communication::GetGameStatus& status, Tracking::IReportEvent& events,
                                 Engine::Scheduler& timers) {
    match = &matchGateway;
    getGameStatus = &status;
    reportEvent = &events;
    scheduler = &timers;
}

void DetectGameInactivity::Initialize() {
    disposables.Add(match->OnMatchFound().Subscribe([this](const MatchContextData&) { Arm(); }));
    disposables.Add(match->OnMatchStateChanged().Subscribe([this](const MatchContextData&) { Arm(); }));
    disposables.Add(match->OnErrorReceived().Subscribe([this](const std::string&) { Arm(); }));
    disposables.Add(getGameStatus->OnGotPlayerStatus().Subscribe([this](const PlayerStatus& status) {
        // Once the finish is recorded, a late status answer neither restarts the countdown nor
        // ends the tracking a second time.
        if (gameHasFinished) return;
        if (status == PlayerStatus::GameOver || status == PlayerStatus::Winner) {
            ClassLog.Warning("Ending tracking due to player status gameover or winner.");
            EndTrackingDueToGameFinish();
            return;
        }
        ClassLog.Warning("In-game recover, resetting timer.");
        Arm();
    }));
    disposables.Add(match->OnGameEliminated().Subscribe([this](uint32_t) { EndTrackingDueToGameFinish(); }));
    disposables.Add(match->OnFullPoolGameWon().Subscribe([this](const std::string&) { EndTrackingDueToGameFinish(); }));
}

void DetectGameInactivity::Dispose() {
    // The countdown is held outside disposables, so it has to be cancelled on its own.
    timeSinceLastActivityStream.Dispose();
    disposables.Dispose();
    life.End();
}

void DetectGameInactivity::EndTrackingDueToGameFinish() {
    // Nothing in this class sets the flag back, so the finish holds for the rest of the object's
    // life.
    gameHasFinished = true;
    timeSinceLastActivityStream.Dispose();
}

void DetectGameInactivity::Arm() {
    // The pending countdown is dropped first so that only one can run out: armed at 0 s and again
    // at 6 s, it fires at 16 s and not at 10 s.
    timeSinceLastActivityStream.Dispose();
    timeSinceLastActivityStream = scheduler->After(maxAllowedInactiveTime, life.Guard([this] { Fire(); }));
}

void DetectGameInactivity::Fire() {
    ClassLog.Warning("Inactivity detected.");
    reportEvent->Report(std::string("Inactivity detected."), Entity::Telemetry::TelemetryEventType::Ui);
    onInactivityDetected.OnNext(Engine::Unit{});
}

}  // namespace Korvane::Interactor::Game
