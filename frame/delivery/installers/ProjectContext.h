#pragma once
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/Prefab.h"
#include "frame/delivery/installers/Installer.h"

namespace Korvane::Delivery::Installers {

// The owner of the app-wide container: a component of the persistent root, the object tree that survives scene
// loads and carries the app-wide view objects. The first scene context that asks builds the root (from the
// prefab the scene data registers) and its container; both live until the root is destroyed, which the soft
// reboot does, disposing every object of the container. The next scene load then builds them anew.
//
// Building: the installers on the root object (in component order) and then the asset installers add their
// bindings, the container creates and injects its singles, the root's own objects are injected from it, and
// only then do the initialise steps run; the root's objects are woken when the scene build finishes.
class ProjectContext final : public Engine::Component {
public:
    ~ProjectContext() override;

    // How the persistent root is built: its objects, installers and fields. Without one the root is a bare
    // object with only this component.
    static void SetRootPrefab(Engine::PrefabPtr prefab);
    // The platform's services (preferences, HTTP client, clock, ...): the parent of the app-wide container.
    // It outlives every app-wide container.
    static void SetPlatformContainer(Engine::Container* platform);
    static Engine::Container* PlatformContainer();

    // The live context, or none before the first build and after the root was destroyed.
    static ProjectContext* Current();
    // The live context, building the persistent root and its container first when there is none.
    static ProjectContext& Ensure();

    Engine::Container& GetContainer() { return *container; }
    bool IsBuilt() const { return container && container->IsBuilt(); }

    // Installers that are data assets rather than components, run after the component installers.
    void AddAssetInstaller(std::shared_ptr<IInstaller> installer) { assetInstallers.push_back(std::move(installer)); }

    // Injects an object of the root during installation, ahead of the others (the audio player is injected
    // right after it is bound); it is then not injected a second time.
    void InjectNow(Engine::Component& component);
    // The injection step of the root's objects.
    void InjectComponent(Engine::Component& component);

protected:
    void OnDestroy() override;

private:
    void Build();
    void DisposeContainer();

    std::unique_ptr<Engine::Container> container;
    std::vector<std::shared_ptr<IInstaller>> assetInstallers;
    std::unordered_set<const Engine::Component*> injectedEarly;
};

}  // namespace Korvane::Delivery::Installers
