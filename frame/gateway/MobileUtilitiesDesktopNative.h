#pragma once
#include <filesystem>

#include <optional>

#include "engine/core/Lifetime.h"
#include "frame/gateway/IFileChooser.h"
#include "frame/gateway/IMobileUtilitiesNative.h"

namespace Korvane::Gateway {

// The photo picker's device on a desktop. There is no camera, so the source alert is answered with the
// library, and the camera and the gallery both open the file chooser. A chosen file is first copied into the
// app's data folder under the name the picker asks for, so rescaling rewrites only that copy and the user's
// original is never touched. No permission is needed.
class MobileUtilitiesDesktopNative final : public IMobileUtilitiesNative {
public:
    // Pictures larger than this are refused rather than read into memory.
    static constexpr std::uintmax_t MaxFileBytes = 64ull * 1024 * 1024;

    explicit MobileUtilitiesDesktopNative(IFileChooser& chooser);
    // Where copies go; by default a folder "photos" of the app's data folder.
    void SetWorkFolder(std::filesystem::path folder) { workFolder = std::move(folder); }

    void SetAlertTheme(int theme) override { alertTheme = theme; }
    void ShowAlert(const std::string& title, const std::string& message, const std::string& positive,
                   const std::string& negative, std::function<void(const std::string&)> onButton) override;
    bool HasPermission(const std::string&) override { return true; }
    void RequestPermissions(const std::vector<std::string>&, int) override {}
    void CapturePhoto(const std::string& fileName, std::function<void(const std::string&)> onPath) override;
    void PickFromGallery(const std::string& fileName, std::function<void(const std::string&)> onPath) override;
    std::pair<float, float> PictureSize(const std::string& path) override;
    void ScalePicture(const std::string& path, float factor) override;
    Engine::TexturePtr LoadPicture(const std::string& path) override;

    // Copies a chosen file to folder/fileName; nothing when it is not a regular, readable file of allowed size.
    static std::optional<std::filesystem::path> CopyChosenFile(const std::filesystem::path& source,
                                                               const std::filesystem::path& folder,
                                                               const std::string& fileName);

private:
    void Choose(const std::string& title, const std::string& fileName,
                std::function<void(const std::string&)> onPath);
    std::filesystem::path WorkFolder() const;

    IFileChooser& chooser;
    std::optional<std::filesystem::path> workFolder;
    int alertTheme = 0;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway
