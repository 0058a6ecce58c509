/*
 * Decides, when a recovery answer arrives, whether the battle screen has to be rebuilt and with
 * which countdown. Ordinary match and lobby signals clear the recovery flag, and a found match
 * also records its id. The recovery answer is then weighed against that flag, the recorded id and
 * the id of the last rebuild before it reaches the match view. A separate signal for a battle that
 * is already over goes straight to the finding-opponent view.
 */
#include "contest/delivery/NoOpponentInfoView.h"

#include <cmath>
#include <string>

#include "contest/delivery/BattleMovesDisplayer.h"
#include "contest/delivery/GameMatchView.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/interactor/GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"NoOpponentInfoView"};
using Entity::Telemetry::TelemetryEventType;

const char* Flag(bool value) { return value ? "True" : "False"; }
}  // namespace

void NoOpponentInfoView::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.battleMovesDisplayer = Object().GetComponentInChildren<BattleMovesDisplayer>(true);
    found.gameMatchView = GetComponentInParent<GameMatchView>(true);
    // The displayer is looked for below this object first; the parent match view's own reference
    // is the fallback.
    if (!found.battleMovesDisplayer && found.gameMatchView) {
        found.battleMovesDisplayer = found.gameMatchView->battleMovesDisplayer;
    }
    found.match = &resolve.Get<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    auto& recovery = resolve.Get<Interactor::Communication::GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch>();
    found.onGet = &recovery.OnGet();
    found.onGetMatchAlreadyFinished = &recovery.OnGetMatchAlreadyFinished();
    found.lobby = &resolve.Get<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    Setup(found);
}

// Collaborators may be null, in which case their subscriptions are left out. The flag starts as
// true, so until a match or lobby signal arrives an answer counts as coming from recovery.
void NoOpponentInfoView::Setup(const Collaborators& found) {
    collaborators = found;
    isComingFromRecovery = true;
    if (found.match) {
        found.match->OnMatchFound().Subscribe(Life().Guard([this](const MatchContextData& match) {
            isComingFromRecovery = false;
            currentMatchId = match.id;
        }));
        // A state change clears the flag but leaves currentMatchId alone; only a found match sets
        // that id.
        found.match->OnMatchStateChanged().Subscribe(
            Life().Guard([this](const MatchContextData&) { isComingFromRecovery = false; }));
    }
    if (found.onGet) {
        found.onGet->Subscribe(Life().Guard([this](const MatchContextData& match) { SetUiAccordingToMatch(match); }));
    }
    if (found.onGetMatchAlreadyFinished) {
        found.onGetMatchAlreadyFinished->Subscribe(Life().Guard([this](const Engine::Unit&) {
            if (collaborators.gameMatchView) collaborators.gameMatchView->SetViewForFindingOpponent();
        }));
    }
    if (found.lobby) {
        found.lobby->OnLobbyJoined().Subscribe(
            Life().Guard([this](const auto&) { isComingFromRecovery = false; }));
    }
}

// The match is taken by value because its remaining time is corrected here before it is passed on.
void NoOpponentInfoView::SetUiAccordingToMatch(MatchContextData match) {
    // The recovery repeats its request every second until a battle signal arrives.
    if (match.id == lastUiSetAccordingToMatchId) {
        ClassLog.Info("It tried to set up a ui that was already set up");
        return;
    }
    const bool sameMatch = match.id == currentMatchId;
    ClassLog.Info(std::string("SetViewFromReconnectedWhileInMatch wasReconnectedOnSameMatch:") + Flag(sameMatch) +
                  " isComingFromRecovery:" + Flag(isComingFromRecovery));
    if (collaborators.reportEvent) {
        const std::string values = std::string("SameMatch: ") + Flag(sameMatch) +
                                   ", FromRecovery: " + Flag(isComingFromRecovery) +
                                   ", CurrentMatch: " + currentMatchId.ToString() + ", MatchId: " + match.id.ToString() +
                                   ", IsComingFromRecovery: " + Flag(isComingFromRecovery);
        collaborators.reportEvent->Report("SetViewFromReconnectedWhileInMatch", "EventValues", values,
                                          TelemetryEventType::Ui);
    }
    // The same battle with the flag cleared means ordinary signals have already reached this
    // screen, so it is left as it is. A different id, or a flag still set, goes on to the rebuild.
    if (sameMatch && !isComingFromRecovery) return;
    match.remainingTime += ExtraSeconds;
    // The test comes after the two extra seconds are added, so the view returns to finding an
    // opponent only when more than two seconds have passed beyond the end. For example, -3 becomes
    // -1 and gives up, while -1 becomes 1 and is still shown.
    if (match.remainingTime < 0) {
        ClassLog.Info("Setting view as finding opponent as countdown is already 0");
        if (collaborators.reportEvent) {
            collaborators.reportEvent->Report("ReconnectedWhileInMatchWithCountDownNegative", TelemetryEventType::Ui);
        }
        if (collaborators.gameMatchView) collaborators.gameMatchView->SetViewForFindingOpponent();
        // Leaving here does not store the id, so a later answer for the same battle is judged
        // afresh.
        return;
    }
    // The upper limit also applies after the addition: 5 becomes 7 and is cut to 6, while 3
    // becomes 5 and stays.
    if (match.remainingTime > MaxSeconds) match.remainingTime = MaxSeconds;
    if (collaborators.gameMatchView) {
        collaborators.gameMatchView->SetViewFromReconnectedWhileInMatch(match, match.remainingTime);
    }
    if (collaborators.battleMovesDisplayer) collaborators.battleMovesDisplayer->ResetAndEnableChoiceButtons();
    if (collaborators.reportEvent) collaborators.reportEvent->Report("reconnectedWhileInAMatch", TelemetryEventType::Ui);
    // Stored only once the rebuild has run to its end; from then on repeated answers with this id
    // stop at the first check.
    lastUiSetAccordingToMatchId = match.id;
}

}  // namespace Korvane::Delivery::Game
