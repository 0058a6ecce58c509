#pragma once
#include <string>
#include <vector>

#include "engine/core/Subject.h"
#include "engine/core/Subscription.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
}

namespace Korvane::Delivery {

// Puts a sprite from the app's resources (or from its own preloaded list) on the image of its object, at
// once or in the background. OnLoaded tells the first outcome: it emits once after the first successful
// load, or carries the first failure's text; later loads still set the image but say nothing.
class ImageSetter final : public Engine::Component {
public:
    enum class LoadMethod { Realtime = 0, Asynchronous = 1 };
    struct PreloadedSprite {
        std::string ResourcePath;
        Engine::SpritePtr Sprite;
    };
    struct Outcome {
        bool loaded = false;
        std::string error;  // the failure's text when not loaded
    };

    LoadMethod loadMethod = LoadMethod::Realtime;
    bool setNativeSizeOnSetup = false;
    std::vector<PreloadedSprite> preloadedSprites;

    void SetUp(const std::string& path);
    const Engine::Observable<Outcome>& OnLoaded() const { return onLoaded; }
    void LoadAndSetSprite();
    void LoadAndSetSpriteAsync();
    Engine::SpritePtr GetPreloadedSprite(const std::string& path) const;
    bool IsPreloaded(const std::string& path) const { return GetPreloadedSprite(path) != nullptr; }
    void UnloadOldTexture();
    void SetSprite(const Engine::SpritePtr& sprite);
    const std::string& ResourcePath() const { return resourcePath; }

protected:
    void Awake() override;
    void OnDestroy() override { pending.Dispose(); }

private:
    Engine::Image* image = nullptr;
    std::string resourcePath;
    Engine::Subject<Outcome> onLoaded;
    bool signalled = false;
    Engine::Subscription pending;
};

}  // namespace Korvane::Delivery
