/*
 * Switches the app to a private contest and notes this in the preferences, from which
 * WasInAPrivateGame and LastGameTenantId answer later. JoinGameAndMoveToGameScene runs Join first,
 * then the sound, the report and the scene load, while Join alone leaves the scene as it is.
 * ResetDataForRecovery rewrites just the two stored keys and does not touch the current tenant or
 * the active contest.
 */
#include "home/interactor/JoinPrivateGame.h"

#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/SceneManager.h"
#include "frame/entity/AudioConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Interactor::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"JoinPrivateGame"};
}

void JoinPrivateGame::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.apiCaller = &resolve.Get<Gateway::ApiCaller>();
    found.activeGame = &resolve.Get<IActiveGameInfoGateway>();
    found.preferences = &resolve.Get<Engine::IPreferences>();
    found.playAudio = resolve.TryGet<IPlayAudio>();
    found.audio = resolve.TryGet<Entity::AudioConfig>();
    found.reportEvent = &resolve.Get<Tracking::IReportEvent>();
    Setup(found);
}

void JoinPrivateGame::Join(const Entity::GameInfoEntity& game) {
    ClassLog.Info("Will Join with Tenant: " + game.TenantId() + " " + Gateway::GameEntityOperations::ToString(game));
    c.apiCaller->SetCurrentTenantId(game.TenantId());
    c.activeGame->SetActiveGame(game);
    c.preferences->SetInt(IsInPrivateGameKey, 1);
    c.preferences->SetString(LastPrivateGameTenantIdKey, game.TenantId());
    c.preferences->Save();
    // Emitted last, so a subscriber such as CachePrivateTenantHistory finds the tenant, the active
    // contest and the stored keys already set.
    onJoined.OnNext(game.TenantId());
}

void JoinPrivateGame::JoinGameAndMoveToGameScene(const Entity::GameInfoEntity& gameInfo) {
    Join(gameInfo);
    if (c.playAudio && c.audio) c.playAudio->Play(c.audio->soundWhenJoinGame, false);
    c.reportEvent->Report(std::string("PG-JoinedPrivateGame"), Entity::Telemetry::TelemetryEventType::Ui);
    // A supplied loader takes precedence over the scene manager. With neither present no scene is
    // loaded, yet the join above stands.
    if (c.loadScene) {
        c.loadScene(GameSceneName);
    } else if (auto* scenes = Engine::SceneManager::CurrentOrNull()) {
        scenes->LoadSceneAsync(GameSceneName);
    }
}

void JoinPrivateGame::ResetDataForRecovery() {
    c.preferences->SetInt(IsInPrivateGameKey, 0);
    c.preferences->SetString(LastPrivateGameTenantIdKey, "");
    c.preferences->Save();
}

// A missing key reads as 0, so a device that never joined a private contest answers false.
bool JoinPrivateGame::WasInAPrivateGame() const { return c.preferences->GetInt(IsInPrivateGameKey, 0) == 1; }

std::string JoinPrivateGame::LastGameTenantId() const {
    return c.preferences->GetString(LastPrivateGameTenantIdKey, "");
}

}  // namespace Korvane::Interactor::Game
