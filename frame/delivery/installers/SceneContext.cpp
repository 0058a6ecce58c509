/*
 * Gives a scene its own container beneath the app-wide one and builds it on first use. Create
 * points the scene's injector at the new context, and the first component to arrive there starts
 * Build, which installs, creates, injects and then initialises. The list of live contexts, in
 * creation order, serves the static lookups and DisposeAll.
 */
#include "frame/delivery/installers/SceneContext.h"

#include <algorithm>
#include <vector>

#include "engine/core/CallbackGuard.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "frame/delivery/installers/Installer.h"
#include "frame/delivery/installers/ProjectContext.h"

namespace Korvane::Delivery::Installers {

namespace {
// Live contexts in creation order; the first is the context of the scene loaded on its own.
std::vector<SceneContext*> liveContexts;

SceneContext* HostContext() {
    for (SceneContext* context : liveContexts) {
        if (!context->IsDestroyed()) return context;
    }
    return nullptr;
}
}  // namespace

SceneContext::~SceneContext() {
    std::erase(liveContexts, this);
    DisposeContainer();
}

SceneContext& SceneContext::Create(Engine::Scene& scene) {
    // Must come first, since the app-wide container becomes the parent of the one made below.
    ProjectContext& project = ProjectContext::Ensure();
    Engine::GameObject& object = scene.CreateRoot("SceneContext");
    auto& context = object.AddComponent<SceneContext>();
    context.scene = &scene;
    context.container = std::make_unique<Engine::Container>(scene.Name(), &project.GetContainer());
    liveContexts.push_back(&context);
    // The injector belongs to the scene and may be called after the context is gone; the watch
    // then makes it do nothing.
    scene.SetInjector([target = &context, alive = context.Watch()](Engine::Component& component) {
        if (alive.Alive()) target->InjectComponent(component);
    });
    return context;
}

void SceneContext::InjectFromHostScene(Engine::Scene& scene) {
    // The host is looked up at each injection, so when the earliest context is destroyed the next
    // live one takes over.
    scene.SetInjector([](Engine::Component& component) {
        if (SceneContext* host = HostContext()) {
            host->InjectComponent(component);
        } else if (ProjectContext* project = ProjectContext::Current()) {
            project->InjectComponent(component);
        }
    });
}

SceneContext* SceneContext::Of(const Engine::Scene& scene) {
    for (SceneContext* context : liveContexts) {
        if (context->scene == &scene && !context->IsDestroyed()) return context;
    }
    return nullptr;
}

void SceneContext::DisposeAll() {
    // Latest first: a view scene's users end before the scene they joined.
    for (auto it = liveContexts.rbegin(); it != liveContexts.rend(); ++it) (*it)->DisposeContainer();
}

void SceneContext::EnsureBuilt() { Build(nullptr); }

void SceneContext::Build(Engine::Component* first) {
    if (installed || !container) return;
    // Set before any work, so components injected during the build go straight to Inject instead
    // of starting another.
    installed = true;
    std::vector<MonoInstaller*> installers;
    // The list is complete before any installer runs, so one added by another installer is not
    // picked up.
    for (Engine::GameObject* root : scene->RootObjects()) root->GetComponentsInChildren(installers, true);
    for (MonoInstaller* installer : installers) {
        Engine::RunGuarded("SceneContext.Install", [&] { installer->InstallBindings(*container); });
    }
    const bool failed = container->CreateAndInject().has_value();
    // The component that asked is injected even when creation failed. No later call retries the
    // build, so the initialise steps then never run.
    if (first) Inject(*first);
    if (failed) return;
    // The scene's objects (screens, widgets) receive their collaborators before any initialise step runs.
    if (auto* scenes = Engine::SceneManager::CurrentOrNull()) scenes->InjectWaiting(*scene);
    container->Initialize();
}

void SceneContext::InjectComponent(Engine::Component& component) {
    if (!installed) {
        Build(&component);
        return;
    }
    Inject(component);
}

void SceneContext::Inject(Engine::Component& component) {
    if (!container) return;
    Engine::RunGuarded("SceneContext.Inject", [&] { component.Inject(*container); });
}

void SceneContext::OnDestroy() {
    DisposeContainer();
    // The destructor repeats both steps, and erasing an entry that has already gone changes
    // nothing.
    std::erase(liveContexts, this);
}

void SceneContext::DisposeContainer() {
    if (container) container->Dispose();
}

}  // namespace Korvane::Delivery::Installers
