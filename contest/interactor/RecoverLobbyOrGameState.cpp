#include "contest/interactor/RecoverLobbyOrGameState.h"

#include "engine/core/Log.h"
#include "engine/prefs/IPreferences.h"
#include "server/interactor/RebootApp.h"

namespace Korvane::Interactor {

void RecoverLobbyOrGameState::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), resolve.Get<RebootApp>());
}

void RecoverLobbyOrGameState::Setup(Engine::IPreferences& prefs, RebootApp& reboot) {
    preferences = &prefs;
    rebootApp = &reboot;
}

void RecoverLobbyOrGameState::ResetLobbyRecord() {
    Engine::Log::Info("[Recovery] JoinedToLobby Reset");
    CameFromRecoveryFromLobby = false;
    preferences->DeleteKey(LobbyDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetGameStartedRecord() {
    Engine::Log::Info("[Recovery] GameStarted Reset");
    CameFromRecoveryFromGame = false;
    preferences->DeleteKey(GameStartedDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetAndReboot() {
    Engine::Log::Info("[Recovery] Reset and Reboot");
    ResetLobbyRecord();
    ResetGameStartedRecord();
    rebootApp->Reboot();
}

void RecoverLobbyOrGameState::ReceiveGameFinishedLocally() {
    ResetLobbyRecord();
    ResetGameStartedRecord();
}

}  // namespace Korvane::Interactor
