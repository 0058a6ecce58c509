/*
 * Sums frame times from a found match until a state change with the same id, then reports the
 * total and compares it with the alert threshold. OnMatchFound stores the id and starts the sum;
 * OnMatchStateChanged goes on to Finish, or just stops the sum when the id differs. Setup has to
 * run before Initialize, which dereferences the gateway.
 */
#include "contest/interactor/DetectPrematureMatchResolved.h"

#include <charconv>

#include "engine/core/TaggedLog.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"DetectPrematureMatchResolved"};
}  // namespace

using Entity::Telemetry::TelemetryEventType;
using Gateway::Communication::MicroServices::MatchContextData;

void DetectPrematureMatchResolved::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::IMatchServiceGateway>(), resolve.Get<Tracking::IReportEvent>(),
          Engine::MainLoop::Current());
}

void DetectPrematureMatchResolved::Setup(Communication::MicroServices::IMatchServiceGateway& matchGateway,
                                         Tracking::IReportEvent& events, Engine::MainLoop& mainLoop) {
    match = &matchGateway;
    reportEvent = &events;
    loop = &mainLoop;
}

std::string DetectPrematureMatchResolved::InvariantText(float value) {
    char buffer[32];
    // to_chars ignores the locale and writes no terminating null, so the end of the text has to
    // come from result.ptr.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

void DetectPrematureMatchResolved::Initialize() {
    disposables.Add(match->OnMatchFound().Subscribe([this](const MatchContextData& context) {
        matchId = context.id;
        // Two running frame callbacks would add each delta twice, turning a 0.02 s frame into 0.04
        // s, so the earlier one is stopped first.
        timerStream.Dispose();
        timerStream = loop->GetScheduler().EveryFrame(life.Guard([this] {
            timeCount += static_cast<float>(loop->GetTime().DeltaTime());
        }));
    }));
    disposables.Add(match->OnMatchStateChanged().Subscribe([this](const MatchContextData& context) {
        if (context.id == matchId) {
            Finish();
            return;
        }
        timerStream.Dispose();
        ClassLog.Error("MatchId mismatch when comparing matchFound and matchStateChanged on DetectPrematureMatchResolved");
    }));
}

void DetectPrematureMatchResolved::Dispose() {
    timerStream.Dispose();
    disposables.Dispose();
    life.End();
}

void DetectPrematureMatchResolved::Finish() {
    // Formatted once, before the count is cleared, so both reports carry the same text.
    const std::string elapsed = InvariantText(timeCount);
    ClassLog.Info("MatchStateChanged, Time since MatchFound: " + elapsed);
    reportEvent->Report(std::string("MatchResolvedTimeSinceMatchFound"), std::string("ElapsedTime"), elapsed,
                        TelemetryEventType::Ui);
    timerStream.Dispose();
    // The comparison is strict: 6.9 s raises the alert, exactly 7 s does not.
    if (timeCount < AlertIfMatchGotResolvedInLessThanSeconds) {
        ClassLog.Info("MatchResolvedTooEarly");
        onMatchResolvedTooEarly.OnNext(timeCount);
        reportEvent->Report(std::string("MatchResolvedTooEarly"), std::string("ElapsedTime"), elapsed,
                            TelemetryEventType::Ui);
    }
    // Cleared last, because the threshold test and the signal above still read it.
    timeCount = 0;
}

}  // namespace Korvane::Interactor::Game
