#pragma once
#include <memory>

#include "engine/core/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"

namespace Korvane::Delivery::Installers {

// The owner of a scene's container: a component on the scene's "SceneContext" object. The container is a child
// of the app-wide one (a lookup tries the scene's bindings first), built from the installers found in the
// scene just before the scene's first object is injected, and disposed when the scene is unloaded. Its
// initialise steps run once every object of the scene has been injected.
class SceneContext final : public Engine::Component {
public:
    ~SceneContext() override;

    // Call first in a scene's builder: makes sure the app-wide container exists (building the persistent root
    // when it does not), creates the scene's context object and makes the scene's objects injected from the
    // scene's container. The installers are the scene's MonoInstaller components, added by the builder.
    static SceneContext& Create(Engine::Scene& scene);
    // For a view scene loaded on top of another: its objects are injected from the container of the scene it
    // joins (the earliest loaded scene that has a context), else from the app-wide one.
    static void InjectFromHostScene(Engine::Scene& scene);
    // The context of a scene, if it has one.
    static SceneContext* Of(const Engine::Scene& scene);
    // Disposes every live scene container (the app-wide container ends after the scenes that use it).
    static void DisposeAll();

    Engine::Container& GetContainer() { return *container; }
    bool IsBuilt() const { return container && container->IsBuilt(); }

    // The injection step of the scene's objects; builds the container on its first use.
    void InjectComponent(Engine::Component& component);
    // Runs the installers, builds the container and injects the scene's waiting objects, once.
    void EnsureBuilt();

protected:
    void OnDestroy() override;

private:
    // `first` is the object whose injection asked for the build: it is injected before the others.
    void Build(Engine::Component* first);
    void Inject(Engine::Component& component);
    void DisposeContainer();

    std::unique_ptr<Engine::Container> container;
    Engine::Scene* scene = nullptr;
    bool installed = false;  // the installers ran (a failed build does not run them twice)
};

}  // namespace Korvane::Delivery::Installers
