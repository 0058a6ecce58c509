#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Observable.h"
#include "engine/scene/SceneLoadOperation.h"
#include "frame/delivery/views/UIStoryboardConfiguration.h"
#include "frame/entity/SceneReference.h"

namespace Korvane::Delivery::Views {

// Loads view scenes additively, with the companions a storyboard configuration lists for them. The loader never
// unloads a scene; view scenes stay until a single-mode load or the soft reboot replaces them.
class UIViewLoader {
public:
    // Makes sure the view scene and its companions are loaded, then calls onLoaded (may be empty) once. With
    // everything loaded already, onLoaded runs before this returns. An empty path logs an error and onLoaded
    // never runs; so does a scene the build does not contain.
    static void LoadSceneWithView(const Entity::SceneReference& targetViewScene,
                                  const UIStoryboardConfiguration* storyboardConfiguration,
                                  std::function<void()> onLoaded);
    static bool IsSceneLoaded(const Entity::SceneReference& scene);
    // The companions of the first preload entry for this scene; empty when there is none.
    static std::vector<Entity::SceneReference> GetScenesToPreloadAsWell(
        const Entity::SceneReference& sceneToLoad, const UIStoryboardConfiguration* storyboardConfiguration);
    // The load's progress (0 to 1) once per frame while it runs and once more when it is done; the stream then
    // ends (at once for a load already done).
    static Engine::FunctionObservable<float> ToObservable(std::shared_ptr<Engine::SceneLoadOperation> operation);
};

}  // namespace Korvane::Delivery::Views
