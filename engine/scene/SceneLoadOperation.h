#pragma once
#include <string>

#include "engine/core/Subject.h"
#include "engine/core/Unit.h"

namespace Engine {

class Scene;

// An additive scene load in progress: Progress goes from 0 to 1, one step per frame; OnProgress reports it
// every frame while the load runs and once more at 1; OnCompleted fires once, after the scene's objects have
// been injected and woken, and then both streams end. A cancelled load never completes.
class SceneLoadOperation {
public:
    explicit SceneLoadOperation(std::string path) : path(std::move(path)) {}

    const std::string& Path() const { return path; }
    float Progress() const { return progress; }
    bool IsDone() const { return done; }
    bool IsCancelled() const { return cancelled; }
    Scene* Result() const { return scene; }
    const Observable<float>& OnProgress() const { return onProgress; }
    const Observable<Unit>& OnCompleted() const { return onCompleted; }

private:
    friend class SceneManager;
    std::string path;
    float progress = 0;
    int framesDone = 0;
    bool done = false;
    bool cancelled = false;
    Scene* scene = nullptr;
    Subject<float> onProgress;
    Subject<Unit> onCompleted;
};

}  // namespace Engine
