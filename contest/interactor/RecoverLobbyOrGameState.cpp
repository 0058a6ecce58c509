#include "contest/interactor/RecoverLobbyOrGameState.h"

#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "server/interactor/RebootApp.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Recovery"};
}  // namespace

void RecoverLobbyOrGameState::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), resolve.Get<RebootApp>());
}

void RecoverLobbyOrGameState::Setup(Engine::IPreferences& prefs, RebootApp& reboot) {
    preferences = &prefs;
    rebootApp = &reboot;
}

void RecoverLobbyOrGameState::ResetLobbyRecord() {
    ClassLog.Info("JoinedToLobby Reset");
    CameFromRecoveryFromLobby = false;
    preferences->DeleteKey(LobbyDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetGameStartedRecord() {
    ClassLog.Info("GameStarted Reset");
    CameFromRecoveryFromGame = false;
    preferences->DeleteKey(GameStartedDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetAndReboot() {
    ClassLog.Info("Reset and Reboot");
    ResetLobbyRecord();
    ResetGameStartedRecord();
    rebootApp->Reboot();
}

void RecoverLobbyOrGameState::ReceiveGameFinishedLocally() {
    ResetLobbyRecord();
    ResetGameStartedRecord();
}

}  // namespace Korvane::Interactor
