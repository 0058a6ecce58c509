#pragma once
#include "engine/core/Container.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery::Installers {

// Adds bindings to one container, in the order of its table.
class IInstaller {
public:
    virtual ~IInstaller() = default;
    virtual void InstallBindings(Engine::Container& container) = 0;
};

// An installer that is a component of a scene object (its fields are objects of that scene); a scene's context
// runs every one of them found in its scene, in hierarchy order, before the scene's objects are injected.
class MonoInstaller : public Engine::Component, public IInstaller {};

}  // namespace Korvane::Delivery::Installers
