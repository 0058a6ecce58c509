#pragma once
#include <functional>
#include <optional>
#include <string_view>

#include "server/entity/GameInfoEntity.h"
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "server/interactor/IRecoverLobbyOrGameState.h"

namespace Engine {
class IPreferences;
}
namespace Korvane::Gateway {
class ApiCaller;
}
namespace Korvane::Interactor::Communication::MicroServices {
class ILobbyServiceGateway;
class IMatchServiceGateway;
class INotificationServiceGateway;
}

namespace Korvane::Interactor {

class IActiveGameInfoGateway;
class LoginUser;
class RebootApp;

// Keeps two stored records of the contest the player is in, so that a contest survives the app being killed:
// the lobby record while the player waits, the game-started record while the battles run. Both hold the
// active contest. At every sign-in a stored record brings the contest back: its tenant, the active contest,
// the came-from-recovery flag, then the scene "Game". ResetAndReboot is the common way out of any contest
// state that cannot be repaired.
class RecoverLobbyOrGameState final : public Engine::Initializable,
                                      public Engine::Disposable,
                                      public IRecoverLobbyOrGameState {
public:
    static constexpr const char* LobbyDataForRecoverKey = "lobbyDataForRecover";
    static constexpr const char* GameStartedDataForRecoverKey = "GameStartedDataForRecover";
    static constexpr const char* GameSceneName = "Game";
    using SceneLoad = std::function<void(std::string_view sceneName)>;

    void Inject(Engine::Resolver& resolve);
    // The resets alone.
    void Setup(Engine::IPreferences& preferences, RebootApp& rebootApp);
    // What the records and the recovery listen to and act on. Without it the initialise step subscribes
    // nothing. `loadScene` empty: the current scene manager loads the scene in place of the current one.
    void SetupRecording(LoginUser& loginUser, Communication::MicroServices::ILobbyServiceGateway& lobby,
                        Communication::MicroServices::IMatchServiceGateway& match,
                        Communication::MicroServices::INotificationServiceGateway& notifications,
                        Gateway::ApiCaller& apiCaller, IActiveGameInfoGateway& activeGame, SceneLoad loadScene = {});
    void Initialize() override;
    void Dispose() override { disposables.Dispose(); }

    // Deletes both records, clears both flags and reboots softly.
    void ResetAndReboot() override;
    // Deletes both records and clears both flags; no reboot.
    void ReceiveGameFinishedLocally();
    void OnGameFinished() { ReceiveGameFinishedLocally(); }
    // The steps taken on the notification "Game started": the lobby record goes, the game-started record
    // holds the active contest.
    void OnGameStarted();

    // Nothing here emits on it; the screens that resume a contest listen.
    const Engine::Observable<Entity::GameInfoEntity>& OnRecoverFromGame() const { return onRecoverFromGame; }
    // A recovery has taken this run to the scene "Game": the entry screens must not move on to the dashboard.
    bool CameFromRecovery() const override { return CameFromRecoveryFromLobby || CameFromRecoveryFromGame; }

    // The scene "Game" was loaded by a recovery from the lobby record, or from the game-started record.
    bool CameFromRecoveryFromLobby = false;
    bool CameFromRecoveryFromGame = false;

private:
    void ResetLobbyRecord();
    void ResetGameStartedRecord();
    void RecordLobby();
    void Record(const char* key, const char* failure);
    void OnJoinError(const std::string& error);
    void CheckRecovery();
    void Resume(const Entity::GameInfoEntity& game, bool fromLobby);

    Engine::IPreferences* preferences = nullptr;
    RebootApp* rebootApp = nullptr;
    LoginUser* loginUser = nullptr;
    Communication::MicroServices::ILobbyServiceGateway* lobby = nullptr;
    Communication::MicroServices::IMatchServiceGateway* match = nullptr;
    Communication::MicroServices::INotificationServiceGateway* notifications = nullptr;
    Gateway::ApiCaller* apiCaller = nullptr;
    IActiveGameInfoGateway* activeGame = nullptr;
    SceneLoad loadScene;
    Engine::Subject<Entity::GameInfoEntity> onRecoverFromGame;
    Engine::CompositeDisposable disposables;
};

}  // namespace Korvane::Interactor
