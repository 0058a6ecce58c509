#pragma once
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/media/Texture.h"

namespace Korvane::Gateway {

// What the photo picker needs of the device: the source alert, runtime permissions, camera and gallery, and
// the picture file's size, rescaling and loading. Answers arrive later, from a frame.
class IMobileUtilitiesNative {
public:
    virtual ~IMobileUtilitiesNative() = default;
    virtual void SetAlertTheme(int theme) = 0;
    // Answers the text of the pressed button; a dismissed alert answers nothing.
    virtual void ShowAlert(const std::string& title, const std::string& message, const std::string& positive,
                           const std::string& negative, std::function<void(const std::string&)> onButton) = 0;
    virtual bool HasPermission(const std::string& permission) = 0;
    // Shows the system's permission dialog; its answer is not reported (the app loses and regains focus).
    virtual void RequestPermissions(const std::vector<std::string>& permissions, int requestCode) = 0;
    // The path of the picture file; a cancelled camera or gallery answers nothing.
    virtual void CapturePhoto(const std::string& fileName, std::function<void(const std::string&)> onPath) = 0;
    virtual void PickFromGallery(const std::string& fileName, std::function<void(const std::string&)> onPath) = 0;
    // Width and height in pixels; (0, 0) when the file is not a picture.
    virtual std::pair<float, float> PictureSize(const std::string& path) = 0;
    // Rewrites the file at that scale.
    virtual void ScalePicture(const std::string& path, float factor) = 0;
    // A texture, or none when the file cannot be read as a picture.
    virtual Engine::TexturePtr LoadPicture(const std::string& path) = 0;
};

}  // namespace Korvane::Gateway
