/*
 * Builds and ends the app-wide container together with the persistent root that carries it. Ensure
 * creates the root, sets the persistent scene's injector and calls Build, which runs the
 * installers, creates the bound objects, injects the waiting ones and then initialises. The prefab
 * and the platform container are kept at file level, so a root built after an earlier one was
 * destroyed uses them again.
 */
#include "frame/delivery/installers/ProjectContext.h"

#include "engine/core/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/SceneManager.h"
#include "frame/delivery/installers/SceneContext.h"

namespace Korvane::Delivery::Installers {

namespace {
Engine::PrefabPtr rootPrefab;
Engine::Container* platform = nullptr;
ProjectContext* current = nullptr;
}  // namespace

ProjectContext::~ProjectContext() {
    // A newer context may already be current when an old one is deleted, and it must not be
    // cleared.
    if (current == this) current = nullptr;
    DisposeContainer();
}

// This and the platform container are read while a context is being built, so a later change does
// not affect the live one.
void ProjectContext::SetRootPrefab(Engine::PrefabPtr prefab) { rootPrefab = std::move(prefab); }
void ProjectContext::SetPlatformContainer(Engine::Container* container) { platform = container; }
Engine::Container* ProjectContext::PlatformContainer() { return platform; }

ProjectContext* ProjectContext::Current() { return current != nullptr && !current->IsDestroyed() ? current : nullptr; }

ProjectContext& ProjectContext::Ensure() {
    if (ProjectContext* live = Current()) return *live;
    auto& scenes = Engine::SceneManager::Current();
    // The root's objects wait in the batch: they are injected only once the container they need is built.
    Engine::ObjectBatch batch;
    Engine::GameObject& root = rootPrefab ? Engine::GameObject::Instantiate(rootPrefab, nullptr)
                                          : Engine::GameObject::Create("ProjectContext");
    scenes.MakePersistent(root);
    auto* context = root.GetComponent<ProjectContext>();
    if (context == nullptr) context = &root.AddComponent<ProjectContext>();
    scenes.PersistentScene().SetInjector([](Engine::Component& component) {
        if (ProjectContext* live = Current()) live->InjectComponent(component);
    });
    // Set before Build, because the injector above finds the context through Current and Build
    // injects the waiting objects.
    current = context;
    context->Build();
    return *context;
}

void ProjectContext::Build() {
    container = std::make_unique<Engine::Container>("ProjectContext", platform);
    for (MonoInstaller* installer : Object().GetComponents<MonoInstaller>()) {
        Engine::RunGuarded("ProjectContext.Install", [&] { installer->InstallBindings(*container); });
    }
    for (auto& installer : assetInstallers) {
        if (!installer) continue;
        Engine::RunGuarded("ProjectContext.Install", [&] { installer->InstallBindings(*container); });
    }
    // A returned value means failure: the waiting objects are not injected here and no initialise
    // step runs.
    if (container->CreateAndInject()) return;
    // The root's objects (dialog, toast, ...) receive their collaborators before any initialise step runs.
    if (auto* scenes = Engine::SceneManager::CurrentOrNull(); scenes && Object().GetScene()) {
        scenes->InjectWaiting(*Object().GetScene());
    }
    container->Initialize();
}

void ProjectContext::InjectNow(Engine::Component& component) {
    // The component is recorded before its injection starts, so a second request, even one made
    // during that injection, is ignored. InjectComponent checks the same set.
    if (!container || !injectedEarly.insert(&component).second) return;
    Engine::RunGuarded("ProjectContext.Inject", [&] { component.Inject(*container); });
}

void ProjectContext::InjectComponent(Engine::Component& component) {
    if (!container || injectedEarly.count(&component) != 0) return;
    Engine::RunGuarded("ProjectContext.Inject", [&] { component.Inject(*container); });
}

void ProjectContext::OnDestroy() {
    // The scene containers use this one; they end first.
    SceneContext::DisposeAll();
    DisposeContainer();
    if (current == this) current = nullptr;
}

void ProjectContext::DisposeContainer() {
    if (container) container->Dispose();
}

}  // namespace Korvane::Delivery::Installers
