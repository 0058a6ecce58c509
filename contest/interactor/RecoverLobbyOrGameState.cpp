/*
 * Keeps a serialized copy of the current game in the preferences so that a player who comes back
 * after a restart can be returned to it. Joining a lobby writes one record, and the start of the
 * game replaces it with another; elimination, a win or most join errors clear both. At login
 * CheckRecovery looks for a record and Resume restores the game from it. Setup and SetupRecording
 * both have to run before Initialize for this to be wired up.
 */
#include "contest/interactor/RecoverLobbyOrGameState.h"

#include <exception>

#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/SceneManager.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/ILobbyServiceGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RebootApp.h"

namespace Korvane::Interactor {

namespace {
constexpr Engine::TaggedLog ClassLog{"Recovery"};
void Tagged(const std::string& text) { ClassLog.Info(text); }
}  // namespace

using Gateway::GameEntityOperations;

void RecoverLobbyOrGameState::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), resolve.Get<RebootApp>());
    SetupRecording(resolve.Get<LoginUser>(), resolve.Get<Communication::MicroServices::ILobbyServiceGateway>(),
                   resolve.Get<Communication::MicroServices::IMatchServiceGateway>(),
                   resolve.Get<Communication::MicroServices::INotificationServiceGateway>(),
                   resolve.Get<Gateway::ApiCaller>(), resolve.Get<IActiveGameInfoGateway>());
}

void RecoverLobbyOrGameState::Setup(Engine::IPreferences& prefs, RebootApp& reboot) {
    preferences = &prefs;
    rebootApp = &reboot;
}

void RecoverLobbyOrGameState::SetupRecording(LoginUser& login, Communication::MicroServices::ILobbyServiceGateway& lobbyGateway,
                                             Communication::MicroServices::IMatchServiceGateway& matchGateway,
                                             Communication::MicroServices::INotificationServiceGateway& hub,
                                             Gateway::ApiCaller& api, IActiveGameInfoGateway& active, SceneLoad load) {
    loginUser = &login;
    lobby = &lobbyGateway;
    match = &matchGateway;
    notifications = &hub;
    apiCaller = &api;
    activeGame = &active;
    loadScene = std::move(load);
}

void RecoverLobbyOrGameState::Initialize() {
    // SetupRecording stores loginUser together with the gateways used below, so this one test
    // covers them all; without that call nothing is subscribed.
    if (!loginUser) return;
    using Communication::MicroServices::ILobbyServiceGateway;
    using Communication::MicroServices::INotificationServiceGateway;
    disposables.Add(loginUser->OnLoggedIn().Subscribe([this](uint32_t) { CheckRecovery(); }));
    disposables.Add(lobby->OnLobbyJoined().Subscribe([this](const ILobbyServiceGateway::JoinedLobbyData&) { RecordLobby(); }));
    disposables.Add(lobby->OnErrorReceived().Subscribe([this](const std::string& error) { OnJoinError(error); }));
    disposables.Add(notifications->OnGameStarted().Subscribe(
        [this](const INotificationServiceGateway::NotificationBodyData&) { OnGameStarted(); }));
    disposables.Add(match->OnGameEliminated().Subscribe([this](uint32_t) { ReceiveGameFinishedLocally(); }));
    disposables.Add(match->OnFullPoolGameWon().Subscribe([this](const std::string&) { ReceiveGameFinishedLocally(); }));
}

void RecoverLobbyOrGameState::ResetLobbyRecord() {
    Tagged("JoinedToLobby Reset");
    // The flag falls together with the record, so code that wants it true has to set it after the
    // reset, as Resume does.
    CameFromRecoveryFromLobby = false;
    preferences->DeleteKey(LobbyDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetGameStartedRecord() {
    Tagged("GameStarted Reset");
    CameFromRecoveryFromGame = false;
    preferences->DeleteKey(GameStartedDataForRecoverKey);
}

void RecoverLobbyOrGameState::ResetAndReboot() {
    Tagged("Reset and Reboot");
    // Both records go before the reboot; one left behind would be found at the next login and
    // resumed again.
    ResetLobbyRecord();
    ResetGameStartedRecord();
    rebootApp->Reboot();
}

void RecoverLobbyOrGameState::ReceiveGameFinishedLocally() {
    ResetLobbyRecord();
    ResetGameStartedRecord();
}

void RecoverLobbyOrGameState::RecordLobby() {
    Tagged("Register Joined to lobby");
    Record(LobbyDataForRecoverKey,
           "Error serializating game on joined lobby. It wont be able to recover from hard close");
}

void RecoverLobbyOrGameState::OnGameStarted() {
    // CheckRecovery looks at the lobby record first, so one left over here would win over the
    // started game. If Record then fails, neither record remains and the next login has nothing to
    // resume.
    ResetLobbyRecord();
    ResetGameStartedRecord();
    Tagged("Register Game started");
    Record(GameStartedDataForRecoverKey, "Error serializating game. It wont be able to recover from hard close");
}

// Stores the game that is active at the moment of the call, so the active game has to be set
// before the event that leads here. The key selects the record, and the failure text only goes to
// the log.
void RecoverLobbyOrGameState::Record(const char* key, const char* failure) {
    // Without a gateway the game is empty and takes the same way out as an invalid one.
    const auto game = activeGame ? activeGame->Game() : std::nullopt;
    if (!GameEntityOperations::IsValid(game)) {
        Tagged("Invalid game when registering game");
        return;
    }
    std::string text;
    // The text is built before the preferences are touched, so a serialization error leaves the
    // value stored under this key as it was.
    try {
        text = GameEntityOperations::Serialize(*game);
    } catch (const std::exception& e) {
        ClassLog.Warning(std::string(failure) + " " + e.what());
        return;
    }
    preferences->SetString(key, text);
    Tagged("Registered " + GameEntityOperations::ToString(*game));
}

void RecoverLobbyOrGameState::OnJoinError(const std::string& error) {
    // The match is a case-sensitive search anywhere in the text. An error containing this phrase
    // keeps both records and the session; any other error, even an empty one, resets and reboots.
    if (error.find("Current state: Negotiating") != std::string::npos) {
        ClassLog.Info("Joined while Hub in 'Negotiating' state. It will not reboot. error: " + error);
        return;
    }
    ResetAndReboot();
}

void RecoverLobbyOrGameState::CheckRecovery() {
    // When both records exist only the lobby one is considered, because this branch returns in
    // every case.
    if (preferences->HasKey(LobbyDataForRecoverKey)) {
        Tagged("It needs to recover, last state was joined to lobby (in countdown)");
        const auto game = GameEntityOperations::Deserialize(preferences->GetString(LobbyDataForRecoverKey));
        if (!GameEntityOperations::IsValid(game)) {
            ClassLog.Warning("Invalid gameInfo when try to recover from lobby");
            return;
        }
        // The game is dereferenced only after the validity check above, and the flag tells Resume
        // which record it came from.
        Resume(*game, true);
        return;
    }
    if (preferences->HasKey(GameStartedDataForRecoverKey)) {
        Tagged("It needs to recover, last state was game started");
        const auto game = GameEntityOperations::Deserialize(preferences->GetString(GameStartedDataForRecoverKey));
        if (!GameEntityOperations::IsValid(game)) {
            ClassLog.Warning("Invalid gameInfo when try to recover from game");
            return;
        }
        Resume(*game, false);
    }
}

void RecoverLobbyOrGameState::Resume(const Entity::GameInfoEntity& game, bool fromLobby) {
    // The record is removed before the attempt, so a resume that breaks off halfway is not
    // repeated at each login; joining the lobby or starting the game writes a new one. This also
    // has to come before the flags are set below, since the resets turn them off.
    if (fromLobby) {
        ResetLobbyRecord();
    } else {
        ResetGameStartedRecord();
    }
    if (!GameEntityOperations::IsValid(game)) {
        Tagged(fromLobby ? "Tried to recover from countdown but game data is null it will reset and reboot"
                         : "Tried to recover from a game but game is invalid it will reset and reboot");
        ResetAndReboot();
        return;
    }
    Tagged(std::string(fromLobby ? "Will try to recover as it was in countdown, " : "Will try to recover as it was in game, ") +
           GameEntityOperations::ToString(game));
    // Tenant, active game and recovery flag are all in place before the scene is loaded, so code
    // started by that scene can already read them.
    apiCaller->SetCurrentTenantId(game.TenantId());
    activeGame->SetActiveGame(game);
    if (fromLobby) {
        CameFromRecoveryFromLobby = true;
    } else {
        CameFromRecoveryFromGame = true;
    }
    // A loader handed to SetupRecording takes the place of the scene manager. If there is neither
    // a loader nor a current manager, no scene is loaded.
    if (loadScene) {
        loadScene(GameSceneName);
    } else if (auto* scenes = Engine::SceneManager::CurrentOrNull()) {
        scenes->LoadScene(GameSceneName);
    }
}

}  // namespace Korvane::Interactor
