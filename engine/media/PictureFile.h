#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/media/Texture.h"

namespace Engine {

struct PictureSize {
    int width = 0;
    int height = 0;
};

// Picture files on disk (a photo from the camera or the gallery, a cached contest image): their size,
// rescaling in place and loading as a texture. A missing, unreadable or damaged file gives nothing; files
// above MaxBytes are not read at all.
class PictureFile {
public:
    static constexpr uintmax_t MaxBytes = 64u * 1024 * 1024;

    static std::optional<std::vector<uint8_t>> ReadBytes(const std::filesystem::path& file);
    static bool WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes);

    static std::optional<PictureSize> Size(const std::filesystem::path& file);
    static TexturePtr Load(const std::filesystem::path& file);
    // Rewrites the file at `factor` times its size, in its own format (JPEG stays JPEG, anything else is
    // written as PNG). The file is replaced only once the new one is complete.
    static bool Scale(const std::filesystem::path& file, double factor);
};

}  // namespace Engine
