/*
 * Resolves a resource path to a sprite and puts it on the image found in Awake. SetUp stores the
 * path first, because the unload and both load routes read it from resourcePath, then picks the
 * route by loadMethod. Both routes try the preloaded list before the resources and end in
 * SetSprite, which also reports the outcome.
 */
#include "frame/delivery/decoration/ImageSetter.h"

#include "engine/core/TaggedLog.h"
#include "engine/media/Resources.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {

namespace {
constexpr Engine::TaggedLog ClassLog{"ImageSetter"};
}  // namespace

void ImageSetter::Awake() { image = GetComponent<Engine::Image>(); }

void ImageSetter::SetUp(const std::string& path) {
    resourcePath = path;
    UnloadOldTexture();
    if (loadMethod == LoadMethod::Realtime) LoadAndSetSprite();
    else LoadAndSetSpriteAsync();
}

Engine::SpritePtr ImageSetter::GetPreloadedSprite(const std::string& path) const {
    // The first entry with this path decides; if its sprite is null, the path counts as not
    // preloaded.
    for (const auto& p : preloadedSprites) {
        if (p.ResourcePath == path) return p.Sprite;
    }
    return nullptr;
}

void ImageSetter::UnloadOldTexture() {
    if (IsPreloaded(resourcePath)) return;
    // The image drops its sprite before the sweep, so that this reference does not keep the old
    // picture in use.
    if (image) image->SetSprite(nullptr);
    Engine::Resources::Shared().UnloadUnusedAssets();
}

void ImageSetter::LoadAndSetSprite() {
    if (auto preloaded = GetPreloadedSprite(resourcePath)) {
        SetSprite(preloaded);
        return;
    }
    SetSprite(Engine::Resources::Shared().Load<Engine::Sprite>(resourcePath));
}

void ImageSetter::LoadAndSetSpriteAsync() {
    if (auto preloaded = GetPreloadedSprite(resourcePath)) {
        SetSprite(preloaded);
        return;
    }
    pending.Dispose();
    // Only the latest request may set the image; the wait ends with the component.
    pending = Engine::Resources::Shared().LoadAsync<Engine::Sprite>(
        resourcePath, [this](std::shared_ptr<Engine::Sprite> sprite) { SetSprite(sprite); }, &Life());
}

void ImageSetter::SetSprite(const Engine::SpritePtr& sprite) {
    // Each failure is logged, and the image is left as it is.
    if (!sprite) {
        std::string error = "Image at " + resourcePath + " could not be loaded";
        ClassLog.Error(error);
        if (!signalled) {
            signalled = true;
            onLoaded.OnNext(Outcome{false, error});
        }
        return;
    }
    if (image) {
        image->SetSprite(sprite);
        // Sizing follows SetSprite because the native size is that of the sprite shown.
        if (setNativeSizeOnSetup) image->SetNativeSize();
    }
    if (!signalled) {
        signalled = true;
        onLoaded.OnNext(Outcome{true, {}});
    }
}

}  // namespace Korvane::Delivery
