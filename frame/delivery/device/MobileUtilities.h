#pragma once
#include <functional>
#include <string>
#include <utility>

#include "engine/core/Subscription.h"
#include "engine/media/Texture.h"
#include "engine/scene/Component.h"
#include "frame/gateway/IMobileUtilitiesNative.h"

namespace Korvane::Delivery {

// The photo picker: asks camera or library, makes sure the permissions the choice needs are granted (asking
// for them and checking again once the app has focus back), opens the camera or the gallery and hands the
// picture over as a texture, shrunk to at most 500 pixels on its longer side. Failures end silently.
class MobileUtilities final : public Engine::Component {
public:
    static constexpr int PermissionRequestCode = 575757;
    static constexpr float MaxSide = 500.0f;

    static inline MobileUtilities* instance = nullptr;
    // Receives the picture (none when the file could not be read); set by the caller before each request.
    std::function<void(Engine::TexturePtr)> textureLoaded;
    bool awaitingPermissionRequest = false;
    std::string choice;

    void Inject(Engine::Resolver& resolve) override;
    void SetNative(Gateway::IMobileUtilitiesNative& value) { native = &value; }

    void TakeOrChoosePhoto();
    void TakeOrChoosePhotoEvent(const std::string& pressed);
    void TakePicture();
    void ImageFromGallery();
    void AwaitFocus();
    void imageLoaded(const std::string& imagePath);
    static float CalculateScaleFactor(std::pair<float, float> size);

protected:
    void Awake() override { instance = this; }
    void Start() override;
    void OnDestroy() override;

private:
    bool Listening() const { return IsActiveAndEnabled(); }

    Gateway::IMobileUtilitiesNative* native = nullptr;
    Engine::Subscription focusWait;
    Engine::Subscription recheck;
};

}  // namespace Korvane::Delivery
