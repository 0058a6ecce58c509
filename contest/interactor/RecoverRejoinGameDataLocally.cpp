/*
 * Match events feed one stored JSON text: a found battle or a changed state replaces it, and a won
 * pool or an elimination removes it. Recover takes the text out of the preferences, parses it and
 * emits the result to the listeners. Setup has to come before Initialize and Recover, which use
 * the stored pointers unchecked.
 */
#include "contest/interactor/RecoverRejoinGameDataLocally.h"

#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "server/gateway/IMatchServiceGateway.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"Rejoin"};
}  // namespace

using Gateway::Communication::MicroServices::MatchContextData;

void RecoverRejoinGameDataLocally::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Communication::MicroServices::IMatchServiceGateway>(), resolve.Get<Engine::IPreferences>());
}

void RecoverRejoinGameDataLocally::Setup(Communication::MicroServices::IMatchServiceGateway& matchGateway,
                                         Engine::IPreferences& prefs) {
    match = &matchGateway;
    preferences = &prefs;
}

void RecoverRejoinGameDataLocally::Initialize() {
    auto save = [this](const MatchContextData& battle) {
        preferences->DeleteKey(CachedGameDataKey);
        RejoinGateData data;
        // The moves are copied in reverse, so a battle listing A, B, C is cached as C, B, A.
        data.cachedMoves.assign(battle.player.recentMoves.rbegin(), battle.player.recentMoves.rend());
        data.cachedUserCount = battle.totalPlayers;
        preferences->SetString(CachedGameDataKey, Write(data));
    };
    disposables.Add(match->OnMatchFound().Subscribe(save));
    disposables.Add(match->OnMatchStateChanged().Subscribe(save));
    disposables.Add(match->OnFullPoolGameWon().Subscribe([this](const std::string&) { preferences->DeleteKey(CachedGameDataKey); }));
    disposables.Add(match->OnGameEliminated().Subscribe([this](uint32_t) { preferences->DeleteKey(CachedGameDataKey); }));
}

void RecoverRejoinGameDataLocally::Recover() {
    if (!preferences->HasKey(CachedGameDataKey)) return;
    auto data = Read(preferences->GetString(CachedGameDataKey));
    // The entry is deleted before the result is checked, so unreadable text is dropped too and a
    // second call finds nothing.
    preferences->DeleteKey(CachedGameDataKey);
    if (!data) {
        ClassLog.Warning("Stored game data could not be read; nothing to replay");
        return;
    }
    onRecoveredGameData.OnNext(*data);
}

}  // namespace Korvane::Interactor::Game
