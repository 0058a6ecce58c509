/*
 * Runs a photo request as a chain of callbacks: the alert yields a choice, the choice decides
 * which permissions are checked, and the camera or gallery returns a path that is scaled, loaded
 * and passed to textureLoaded. When a permission is missing, the stored choice goes through the
 * same handler again after the app regains focus. Alert answers and picture paths that arrive
 * while the component is inactive or disabled are dropped.
 */
#include "frame/delivery/device/MobileUtilities.h"

#include <algorithm>
#include <vector>

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"

namespace Korvane::Delivery {
namespace {
constexpr const char* ReadStorage = "android.permission.READ_EXTERNAL_STORAGE";
constexpr const char* Camera = "android.permission.CAMERA";
constexpr const char* WriteStorage = "android.permission.WRITE_EXTERNAL_STORAGE";
constexpr Engine::TaggedLog ClassLog{"MobileUtilities"};

const char* BoolText(bool value) { return value ? "True" : "False"; }
// std::to_string gives six decimals, so trimming zeros stops at the point at the latest:
// 1920.000000 becomes "1920." and then "1920", keeping the zero of the whole part.
std::string FloatText(float value) {
    std::string s = std::to_string(value);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}
}  // namespace

void MobileUtilities::Inject(Engine::Resolver& resolve) {
    // A lookup that finds nothing leaves a bridge given through SetNative in place.
    if (auto* found = resolve.TryGet<Gateway::IMobileUtilitiesNative>()) native = found;
}

void MobileUtilities::Start() {
    if (native) native->SetAlertTheme(3);
}

void MobileUtilities::OnDestroy() {
    focusWait.Dispose();
    recheck.Dispose();
    // Cleared only while it still points here, so a later instance that took over in Awake stays
    // registered.
    if (instance == this) instance = nullptr;
}

void MobileUtilities::TakeOrChoosePhoto() {
    ClassLog.Info("Starting take or choose photo");
    awaitingPermissionRequest = false;
    if (native == nullptr) return;
    native->ShowAlert("Choose a photo", "Please pick source", "Camera", "Library",
                      Life().Guard([this](const std::string& pressed) {
                          if (Listening()) TakeOrChoosePhotoEvent(pressed);
                      }));
}

void MobileUtilities::TakeOrChoosePhotoEvent(const std::string& pressed) {
    ClassLog.Info("TakeOrChoosePhotoEvent: " + pressed);
    // Kept because the recheck after the permission request has no alert answer to read and
    // replays this one.
    choice = pressed;
    if (native == nullptr) return;
    std::vector<std::string> missing;
    if (pressed == "Camera") {
        const bool read = native->HasPermission(ReadStorage);
        const bool camera = native->HasPermission(Camera);
        const bool write = native->HasPermission(WriteStorage);
        if (!read) missing.push_back(ReadStorage);
        if (!camera) missing.push_back(Camera);
        if (!write) missing.push_back(WriteStorage);
        ClassLog.Info(std::string("Permissions library ") + BoolText(read) + ", camera " + BoolText(camera));
        if (missing.empty()) {
            TakePicture();
            return;
        }
    } else if (pressed == "Library") {
        const bool read = native->HasPermission(ReadStorage);
        const bool write = native->HasPermission(WriteStorage);
        if (!read) missing.push_back(ReadStorage);
        if (!write) missing.push_back(WriteStorage);
        ClassLog.Info(std::string("Permissions library ") + BoolText(read));
        if (missing.empty()) {
            ImageFromGallery();
            return;
        }
    } else {
        // Any other answer ends the request without asking for permissions.
        return;
    }
    ClassLog.Info("Asking...");
    // The focus wait is set up before the request, so focus returning early is not missed.
    AwaitFocus();
    native->RequestPermissions(missing, PermissionRequestCode);
}

void MobileUtilities::AwaitFocus() {
    // Nothing else here resets this flag but TakeOrChoosePhoto, so one request gets a single
    // automatic recheck however often permissions are asked for.
    if (awaitingPermissionRequest) return;
    awaitingPermissionRequest = true;
    auto& loop = Engine::MainLoop::Current();
    focusWait.Dispose();
    focusWait = loop.OnFocusChanged().Subscribe(Life().Guard([this](bool focused) {
        if (!focused) return;
        // Makes the wait one-shot: later focus changes must not replay the choice.
        focusWait.Dispose();
        recheck = Engine::MainLoop::Current().GetScheduler().After(
            0.1, [this] { TakeOrChoosePhotoEvent(choice); }, Engine::TimeKind::Real, &Life());
    }));
}

void MobileUtilities::TakePicture() {
    if (native == nullptr) return;
    native->CapturePhoto("photo.jpg", Life().Guard([this](const std::string& path) {
        if (Listening()) imageLoaded(path);
    }));
}

void MobileUtilities::ImageFromGallery() {
    if (native == nullptr) return;
    native->PickFromGallery("albumImage.jpg", Life().Guard([this](const std::string& path) {
        if (Listening()) imageLoaded(path);
    }));
}

void MobileUtilities::imageLoaded(const std::string& imagePath) {
    if (native == nullptr) return;
    const auto size = native->PictureSize(imagePath);
    // Scaling comes before loading, so the texture is read after the file has been shrunk.
    native->ScalePicture(imagePath, CalculateScaleFactor(size));
    auto texture = native->LoadPicture(imagePath);
    if (textureLoaded) textureLoaded(texture);
}

float MobileUtilities::CalculateScaleFactor(std::pair<float, float> size) {
    ClassLog.Info("CalculateScaleFactor for " + FloatText(size.first) + "x" +
                  FloatText(size.second));
    const float longer = std::max(size.first, size.second);
    // A zero or negative size keeps factor 1 and avoids the division. Otherwise 2000x1000 gives
    // 500 / 2000 = 0.25, while 400x300 would give 1.25 and is capped at 1, so pictures are never
    // enlarged.
    if (!(longer > 0.0f)) return 1.0f;
    return std::min(1.0f, MaxSide / longer);
}

}  // namespace Korvane::Delivery
