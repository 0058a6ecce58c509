/*
 * Supplies the builder functions that turn an empty scene, or the empty persistent root, into its
 * working set of objects. Register hands these functions to the scene manager and to the root
 * prefab without calling them. Each builder adds an installer, builds the objects, then copies
 * pointers to some of them into the installer's fields. Those fields have to be filled before the
 * installer's InstallBindings runs, because its table reads them at that moment and a null one is
 * logged as missing and left unbound.
 */
#include "app/ClientScenes.h"

#include "app/installers/BootInstaller.h"
#include "app/installers/DashboardInstaller.h"
#include "app/installers/GameInstaller.h"
#include "app/installers/NotificationsInstaller.h"
#include "app/installers/ProjectConfigurationInstaller.h"
#include "app/installers/ProjectInstaller.h"
#include "contest/delivery/Tension.h"
#include "engine/prefs/IPreferences.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/installers/SceneContext.h"
#include "home/delivery/PreferencesClearer.h"
#include "home/delivery/SplashView.h"
#include "telemetry/entity/BuildVersion.h"
#include "scenes/BootScene.h"
#include "scenes/DashboardScene.h"
#include "scenes/GameScene.h"
#include "scenes/PersistentRoot.h"

namespace Korvane::Scenes {

namespace {

using namespace Delivery::Installers;

// Each scene's context and installer come first, so that they exist before the scene's own objects.
void BuildBoot(Engine::Scene& scene) {
    SceneContext::Create(scene).Object().AddComponent<BootInstaller>();
    BootScene::Build(scene);
}

void BuildDashboard(Engine::Scene& scene) {
    auto& installer = SceneContext::Create(scene).Object().AddComponent<DashboardInstaller>();
    const DashboardScene::Objects objects = DashboardScene::Build(scene);
    installer.backgroundHandsView = objects.backgroundHands;
    installer.privateGameDisplayerFactory = objects.privateGameFactory;
    installer.cellLeaderboardPool = objects.cellLeaderboardPool;
}

void BuildGame(Engine::Scene& scene) {
    auto& installer = SceneContext::Create(scene).Object().AddComponent<GameInstaller>();
    // The installer shares ownership of both configs, while the container only gets raw pointers
    // to them, so the installer must outlive their use.
    installer.audioGameConfig = GameScene::MakeGameAudio();
    installer.gameSpriteConfig = GameScene::MakeGameSprites();
    const GameScene::Views views = GameScene::Build(scene);
    installer.statusBar = views.statusBar;
    installer.tension = views.tension;
}

void BuildRoot(Engine::GameObject& root) {
    // Before anything reads a stored preference: a run of another app version starts from a wiped store.
    if (Engine::Container* platform = ProjectContext::PlatformContainer()) {
        if (auto* preferences = platform->TryGet<Engine::IPreferences>()) {
            // Without a platform container, or without preferences bound in it, the version check
            // is skipped and the root is still built.
            auto& clearer = root.AddComponent<Delivery::PreferencesClearer>();
            clearer.Setup(*preferences, Delivery::Views::SplashView::AppVersion());
            clearer.CheckVersion();
        }
    }
    // Context and installer sit on the same object: ProjectInstaller looks up its ProjectContext
    // with GetComponent when it binds the views.
    auto& context = root.AddComponent<ProjectContext>();
    auto& installer = root.AddComponent<ProjectInstaller>();
    root.AddComponent<NotificationsInstaller>();
    PersistentRoot::Assets assets = PersistentRoot::MakeAssets();
    // Unlike the installers above, this one is not a component, so it is handed to the context
    // through a shared pointer. The move below leaves `configuration` empty, so all four assets
    // are assigned before it.
    auto configuration = std::make_shared<ProjectConfigurationInstaller>();
    configuration->applicationSettings = std::move(assets.applicationSettings);
    configuration->animationConfig = std::move(assets.animationConfig);
    configuration->audioConfig = std::move(assets.audioConfig);
    configuration->spriteConfig = std::move(assets.spriteConfig);
    context.AddAssetInstaller(std::move(configuration));

    const PersistentRoot::Views views = PersistentRoot::Build(root);
    // Until these three assignments the installer's view fields do not point at the objects just
    // built.
    installer.playAudio = views.playAudio;
    installer.toastView = views.toastView;
    installer.dialogView = views.dialogView;
}

}  // namespace

void ClientScenes::Register(Engine::SceneManager& scenes) {
    Entity::Telemetry::BuildVersion::RegisterResourcesIfMissing();
    scenes.Register(Boot, "scenes/Boot", BuildBoot);
    scenes.Register(Dashboard, "scenes/Dashboard", BuildDashboard);
    scenes.Register(Game, "scenes/Game", BuildGame);
    ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain, BuildRoot));
}

}  // namespace Korvane::Scenes
