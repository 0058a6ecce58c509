#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"

namespace Engine {
class IPreferences;
}

namespace Korvane::Interactor {

class RebootApp;

// Keeps two stored records of the contest the player is in, so that a contest survives the app being killed:
// the lobby record while the player waits, the game-started record while the battles run. This part holds
// the records' names, the came-from-recovery flags and the resets; ResetAndReboot is the common way out of
// any contest state that cannot be repaired.
class RecoverLobbyOrGameState final : public Engine::Initializable,
                                      public Engine::Disposable,
                                      public IRecoverLobbyOrGameState {
public:
    static constexpr const char* LobbyDataForRecoverKey = "lobbyDataForRecover";
    static constexpr const char* GameStartedDataForRecoverKey = "GameStartedDataForRecover";

    void Inject(Engine::Resolver& resolve);
    void Setup(Engine::IPreferences& preferences, RebootApp& rebootApp);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    // Deletes both records, clears both flags and reboots softly.
    void ResetAndReboot() override;
    // Deletes both records and clears both flags; no reboot.
    void ReceiveGameFinishedLocally();
    void OnGameFinished() { ReceiveGameFinishedLocally(); }

    // The scene "Game" was loaded by a recovery from the lobby record, or from the game-started record.
    bool CameFromRecoveryFromLobby = false;
    bool CameFromRecoveryFromGame = false;
    bool CameFromRecovery() const override { return CameFromRecoveryFromLobby || CameFromRecoveryFromGame; }

private:
    void ResetLobbyRecord();
    void ResetGameStartedRecord();

    Engine::IPreferences* preferences = nullptr;
    RebootApp* rebootApp = nullptr;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
