/*
 * Reads, writes and rescales picture files as whole byte buffers held in memory. Load and Scale
 * both start from ReadBytes and leave decoding to ImageCodec; Scale then resamples, encodes and
 * passes the result to WriteBytes, stopping at the first step that yields nothing, before the file
 * is touched.
 */
#include "engine/media/PictureFile.h"

#include <fstream>
#include <system_error>

#include "engine/media/ImageCodec.h"
#include "engine/media/Resampler.h"

namespace Engine {

std::optional<std::vector<uint8_t>> PictureFile::ReadBytes(const std::filesystem::path& file) {
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec || size > MaxBytes || !std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A file that shrank after its size was taken gives a short read, which counts as a failure.
    if (in.gcount() != static_cast<std::streamsize>(bytes.size())) return std::nullopt;
    return bytes;
}

bool PictureFile::WriteBytes(const std::filesystem::path& file, const std::vector<uint8_t>& bytes) {
    // Written beside the target and renamed over it, so a failed write never leaves half a picture.
    std::filesystem::path temporary = file;
    // Appended to the full name (photo.jpg.part), so the temporary sits in the same directory and
    // the rename need not cross file systems.
    temporary += ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            out.close();
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
    return !ec;
}

std::optional<PictureSize> PictureFile::Size(const std::filesystem::path& file) {
    // Decodes the whole picture just to learn its size, so this costs as much as Load.
    TexturePtr t = Load(file);
    if (!t) return std::nullopt;
    return PictureSize{t->Width(), t->Height()};
}

TexturePtr PictureFile::Load(const std::filesystem::path& file) {
    auto bytes = ReadBytes(file);
    if (!bytes) return nullptr;
    return ImageCodec::Decode(*bytes).texture;
}

bool PictureFile::Scale(const std::filesystem::path& file, double factor) {
    auto bytes = ReadBytes(file);
    if (!bytes) return false;
    // The format comes from the bytes, not the extension; a PNG named .jpg is written back as PNG
    // under the same name.
    const ImageFormat format = ImageCodec::Sniff(*bytes);
    DecodedImage decoded = ImageCodec::Decode(*bytes);
    if (!decoded) return false;
    TexturePtr scaled = Resampler::Scale(*decoded.texture, factor);
    if (!scaled) return false;
    auto encoded = format == ImageFormat::Jpeg ? ImageCodec::EncodeJpeg(*scaled, 90) : ImageCodec::EncodePng(*scaled);
    return encoded && WriteBytes(file, *encoded);
}

}  // namespace Engine
