#include "frame/delivery/views/UIViewLoader.h"

#include <map>
#include <string>

#include "engine/core/CallbackGuard.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/SceneManager.h"

namespace Korvane::Delivery::Views {

namespace {

constexpr Engine::TaggedLog ClassLog{"UIViewLoader"};

// Loads started and not yet completed, by path: a second request for a scene that is still loading waits for
// the same load instead of building the scene twice.
std::map<std::string, std::weak_ptr<Engine::SceneLoadOperation>>& Running() {
    static std::map<std::string, std::weak_ptr<Engine::SceneLoadOperation>> running;
    return running;
}

std::shared_ptr<Engine::SceneLoadOperation> StartOrJoin(const std::string& path) {
    auto& running = Running();
    auto it = running.find(path);
    if (it != running.end()) {
        auto operation = it->second.lock();
        if (operation && !operation->IsDone() && !operation->IsCancelled()) return operation;
        running.erase(it);
    }
    auto operation = Engine::SceneManager::Current().LoadSceneAsync(path);
    if (operation) running[path] = operation;
    return operation;
}

// Waits for every pending load, then calls the completion once.
struct PendingLoads {
    size_t remaining = 0;
    std::function<void()> onLoaded;
    std::vector<Engine::Subscription> subscriptions;
};

}  // namespace

bool UIViewLoader::IsSceneLoaded(const Entity::SceneReference& scene) {
    auto* scenes = Engine::SceneManager::CurrentOrNull();
    return scenes != nullptr && !scene.IsEmpty() && scenes->IsLoaded(scene.scenePath);
}

std::vector<Entity::SceneReference> UIViewLoader::GetScenesToPreloadAsWell(
    const Entity::SceneReference& sceneToLoad, const UIStoryboardConfiguration* storyboardConfiguration) {
    if (storyboardConfiguration == nullptr) return {};
    for (const auto& entry : storyboardConfiguration->preloadScenes) {
        if (entry.WhenLoadScene.scenePath == sceneToLoad.scenePath) return entry.ScenesToLoadAsWell;
    }
    return {};
}

void UIViewLoader::LoadSceneWithView(const Entity::SceneReference& targetViewScene,
                                     const UIStoryboardConfiguration* storyboardConfiguration,
                                     std::function<void()> onLoaded) {
    if (targetViewScene.IsEmpty()) {
        ClassLog.Error("Scene path is not valid while loading scene prior to segue perform.");
        return;
    }
    std::vector<Entity::SceneReference> wanted{targetViewScene};
    for (auto& companion : GetScenesToPreloadAsWell(targetViewScene, storyboardConfiguration)) {
        wanted.push_back(companion);
    }

    auto pending = std::make_shared<PendingLoads>();
    pending->onLoaded = std::move(onLoaded);
    std::vector<std::shared_ptr<Engine::SceneLoadOperation>> operations;
    bool failed = false;
    for (const auto& scene : wanted) {
        if (scene.IsEmpty() || IsSceneLoaded(scene)) continue;
        auto operation = StartOrJoin(scene.scenePath);
        if (!operation) {
            // The build does not hold this scene: the load never starts and the completion never runs.
            ClassLog.Error("No load operation for scene '" + scene.scenePath + "'");
            failed = true;
            continue;
        }
        operations.push_back(operation);
        ++pending->remaining;
    }
    if (failed) return;
    if (pending->remaining == 0) {
        if (pending->onLoaded) pending->onLoaded();
        return;
    }
    for (auto& operation : operations) {
        // The load's completion stream holds the shared state (a load that never completes frees it with
        // the operation).
        pending->subscriptions.push_back(operation->OnCompleted().Subscribe([pending]() {
            if (pending->remaining == 0) return;
            if (--pending->remaining > 0) return;
            auto done = std::move(pending->onLoaded);
            for (auto& s : pending->subscriptions) s.Dispose();
            pending->subscriptions.clear();
            if (done) done();
        }));
    }
}

Engine::FunctionObservable<float> UIViewLoader::ToObservable(std::shared_ptr<Engine::SceneLoadOperation> operation) {
    return Engine::FunctionObservable<float>::WithCompletion(
        [operation](std::function<void(const float&)> onNext, std::function<void()> onCompleted) {
            if (!operation) return Engine::Subscription();
            // The progress stream ends when the load is done.
            return operation->OnProgress().SubscribeWithCompletion(std::move(onNext), std::move(onCompleted));
        });
}

}  // namespace Korvane::Delivery::Views
