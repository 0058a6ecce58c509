/*
 * Brings a picture from the user's disk into the app's own folder and lets it be measured,
 * rescaled and loaded from there. Both photo requests go through Choose, which waits for the file
 * chooser, copies the answer with CopyChosenFile and hands the path of the copy to the caller.
 * That path can then be given to the size, scale and load calls. Pictures are read through
 * ReadPictureFile, so one size limit holds for all of them, and are written to a ".part" neighbour
 * that is renamed into place.
 */
#include "frame/gateway/MobileUtilitiesDesktopNative.h"

#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/DataFolder.h"
#include "engine/core/MainLoop.h"
#include "engine/core/TaggedLog.h"
#include "engine/media/ImageCodec.h"
#include "engine/media/Resampler.h"

namespace Korvane::Gateway {
namespace {
constexpr Engine::TaggedLog ClassLog{"MobileUtilities"};

// Gives nothing for a folder, a missing file or one over the limit. An empty file still gives an
// empty vector, so a result does not yet mean a picture.
std::optional<std::vector<uint8_t>> ReadPictureFile(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    auto size = std::filesystem::file_size(path, ec);
    // Exactly 67108864 bytes (64 MiB) still pass; one more is refused.
    if (ec || size > MobileUtilitiesDesktopNative::MaxFileBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return bytes;
}

Engine::DecodedImage DecodeFile(const std::string& path) {
    auto bytes = ReadPictureFile(path);
    if (!bytes) return {nullptr, "unreadable"};
    return Engine::ImageCodec::Decode(*bytes);
}
}  // namespace

MobileUtilitiesDesktopNative::MobileUtilitiesDesktopNative(IFileChooser& chooser) : chooser(chooser) {}

std::filesystem::path MobileUtilitiesDesktopNative::WorkFolder() const {
    return workFolder ? *workFolder : Engine::DataFolder::Path() / "photos";
}

void MobileUtilitiesDesktopNative::ShowAlert(const std::string&, const std::string&, const std::string&,
                                             const std::string& negative,
                                             std::function<void(const std::string&)> onButton) {
    // The answer comes on a later frame, once ShowAlert has returned. Both captures are copies
    // because the parameters are references that may be gone by then.
    Engine::MainLoop::Current().GetScheduler().NextFrame([onButton, negative] { onButton(negative); }, &life);
}

void MobileUtilitiesDesktopNative::CapturePhoto(const std::string& fileName,
                                                std::function<void(const std::string&)> onPath) {
    Choose("Choose a photo", fileName, std::move(onPath));
}

void MobileUtilitiesDesktopNative::PickFromGallery(const std::string& fileName,
                                                   std::function<void(const std::string&)> onPath) {
    Choose("Choose a photo", fileName, std::move(onPath));
}

void MobileUtilitiesDesktopNative::Choose(const std::string& title, const std::string& fileName,
                                          std::function<void(const std::string&)> onPath) {
    auto watch = life.Watch();
    chooser.ChoosePicture(title, [this, watch, fileName, onPath](std::optional<std::filesystem::path> chosen) {
        // The chooser may answer after this object is gone, so watch is tested before WorkFolder
        // reads a member.
        if (!watch.Alive() || !chosen) return;  // cancelled: nothing is reported
        auto copy = CopyChosenFile(*chosen, WorkFolder(), fileName);
        if (!copy) {
            ClassLog.Warning("The chosen file is not a picture that can be used");
            return;
        }
        onPath(copy->string());
    });
}

std::optional<std::filesystem::path> MobileUtilitiesDesktopNative::CopyChosenFile(const std::filesystem::path& source,
                                                                                  const std::filesystem::path& folder,
                                                                                  const std::string& fileName) {
    std::string safe = Engine::DataFolder::SafeFileName(fileName);
    if (safe.empty()) return std::nullopt;
    auto bytes = ReadPictureFile(source);
    if (!bytes) return std::nullopt;
    std::error_code ec;
    // The error is not tested here: without the folder the stream below does not open, and nothing
    // is returned.
    std::filesystem::create_directories(folder, ec);
    auto target = folder / safe;
    // Catches a picture picked from the work folder under its own name. When the target does not
    // exist yet the call gives false and the copy goes on.
    if (std::filesystem::equivalent(source, target, ec)) return target;  // already our own copy
    // For the safe name "face.png" the bytes go to "face.png.part" first, so a write that fails
    // halfway leaves an earlier face.png as it was.
    auto temporary = folder / (safe + ".part");
    {
        // The inner block closes the stream before the rename, since Windows does not rename a
        // file held open this way.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return std::nullopt;
        out.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        if (!out) return std::nullopt;
    }
    std::filesystem::rename(temporary, target, ec);
    if (ec) return std::nullopt;
    return target;
}

// Decodes the whole picture to learn its size; 0 by 0 means it could not be read or decoded, so
// test for it before dividing.
std::pair<float, float> MobileUtilitiesDesktopNative::PictureSize(const std::string& path) {
    auto image = DecodeFile(path);
    if (!image) return {0.0f, 0.0f};
    return {float(image.texture->Width()), float(image.texture->Height())};
}

void MobileUtilitiesDesktopNative::ScalePicture(const std::string& path, float factor) {
    // The negated comparison turns away NaN along with zero and negative factors. A factor within
    // a millionth of 1 would only re-encode the same picture.
    if (!(factor > 0.0f) || std::fabs(factor - 1.0f) < 1e-6f) return;
    auto bytes = ReadPictureFile(path);
    if (!bytes) return;
    // The format is taken from the bytes, not from the file name; whatever is not PNG is written
    // back as JPEG under the unchanged path.
    auto format = Engine::ImageCodec::Sniff(*bytes);
    auto image = Engine::ImageCodec::Decode(*bytes);
    if (!image) return;
    auto scaled = Engine::Resampler::Scale(*image.texture, factor);
    if (!scaled) return;
    auto encoded = format == Engine::ImageFormat::Png ? Engine::ImageCodec::EncodePng(*scaled)
                                                      : Engine::ImageCodec::EncodeJpeg(*scaled);
    if (!encoded) return;
    std::filesystem::path target(path);
    auto temporary = target;
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return;
        out.write(reinterpret_cast<const char*>(encoded->data()), std::streamsize(encoded->size()));
        if (!out) return;
    }
    std::error_code ec;
    std::filesystem::rename(temporary, target, ec);
}

Engine::TexturePtr MobileUtilitiesDesktopNative::LoadPicture(const std::string& path) {
    auto image = DecodeFile(path);
    return image.texture;
}

}  // namespace Korvane::Gateway
