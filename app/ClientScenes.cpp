#include "app/ClientScenes.h"

#include "app/installers/BootInstaller.h"
#include "app/installers/DashboardInstaller.h"
#include "app/installers/GameInstaller.h"
#include "app/installers/NotificationsInstaller.h"
#include "app/installers/ProjectConfigurationInstaller.h"
#include "app/installers/ProjectInstaller.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/SceneManager.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/installers/SceneContext.h"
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
    SceneContext::Create(scene).Object().AddComponent<DashboardInstaller>();
    DashboardScene::Build(scene);
}

void BuildGame(Engine::Scene& scene) {
    auto& installer = SceneContext::Create(scene).Object().AddComponent<GameInstaller>();
    installer.audioGameConfig = GameScene::MakeGameAudio();
    installer.gameSpriteConfig = GameScene::MakeGameSprites();
    GameScene::Build(scene);
}

void BuildRoot(Engine::GameObject& root) {
    auto& context = root.AddComponent<ProjectContext>();
    auto& installer = root.AddComponent<ProjectInstaller>();
    root.AddComponent<NotificationsInstaller>();
    PersistentRoot::Assets assets = PersistentRoot::MakeAssets();
    auto configuration = std::make_shared<ProjectConfigurationInstaller>();
    configuration->applicationSettings = std::move(assets.applicationSettings);
    configuration->animationConfig = std::move(assets.animationConfig);
    configuration->audioConfig = std::move(assets.audioConfig);
    configuration->spriteConfig = std::move(assets.spriteConfig);
    context.AddAssetInstaller(std::move(configuration));

    const PersistentRoot::Views views = PersistentRoot::Build(root);
    installer.playAudio = views.playAudio;
    installer.toastView = views.toastView;
    installer.dialogView = views.dialogView;
}

}  // namespace

void ClientScenes::Register(Engine::SceneManager& scenes) {
    scenes.Register(Boot, "scenes/Boot", BuildBoot);
    scenes.Register(Dashboard, "scenes/Dashboard", BuildDashboard);
    scenes.Register(Game, "scenes/Game", BuildGame);
    ProjectContext::SetRootPrefab(Engine::MakePrefab("ProjectContext", Engine::TransformKind::Plain, BuildRoot));
}

}  // namespace Korvane::Scenes
