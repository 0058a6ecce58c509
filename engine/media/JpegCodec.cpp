#include "engine/media/JpegCodec.h"

// clang-format off
#include <cstdio>   // jpeglib.h needs FILE and size_t declared first
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <jpeglib.h>
#include <jerror.h>
// clang-format on

namespace Engine {

namespace {

// Only trivially destructible state lives here: it is written on both sides of a longjmp.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

extern "C" void JpegFail(j_common_ptr info) {
    auto* error = reinterpret_cast<JpegError*>(info->err);
    info->err->format_message(info, error->message);
    std::longjmp(error->jump, 1);
}

// Warnings are silent, except that running out of data is a truncated file, an error for us: the library
// would otherwise pad the rest of the picture with grey and call it a success.
extern "C" void JpegMessage(j_common_ptr info, int level) {
    if (level == -1 && info->err->msg_code == JWRN_JPEG_EOF) JpegFail(info);
}

void PrepareErrors(JpegError& error) {
    jpeg_std_error(&error.manager);
    error.manager.error_exit = JpegFail;
    error.manager.emit_message = JpegMessage;
    error.message[0] = '\0';
}

// Called by the library before each step of reading the scans: a picture of more scans than allowed is
// refused at the first scan past the limit, before its pass over the picture.
struct ScanWatch {
    jpeg_progress_mgr manager;
    int maxScans;
};

extern "C" void JpegProgress(j_common_ptr info) {
    if (!info->is_decompressor) return;
    auto* watch = reinterpret_cast<ScanWatch*>(info->progress);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > watch->maxScans) {
        auto* error = reinterpret_cast<JpegError*>(info->err);
        std::snprintf(error->message, sizeof error->message, "more than %d scans", watch->maxScans);
        std::longjmp(error->jump, 1);
    }
}

struct RawPicture {
    unsigned char* pixels;  // malloc'd RGBA rows
    int width;
    int height;
    char message[JMSG_LENGTH_MAX];
};

// Returns 1 with out->pixels set, or 0 with out->message set. Nothing here may have a destructor.
int DecodeRaw(const unsigned char* data, unsigned long size, const DecodeLimits* limits, RawPicture* out) {
    jpeg_decompress_struct info;
    JpegError error;
    ScanWatch watch{};
    watch.manager.progress_monitor = JpegProgress;
    watch.maxScans = limits->maxScans;
    out->pixels = nullptr;
    out->width = out->height = 0;
    out->message[0] = '\0';
    PrepareErrors(error);
    info.err = &error.manager;
    if (setjmp(error.jump)) {
        std::strncpy(out->message, error.message, sizeof out->message - 1);
        out->message[sizeof out->message - 1] = '\0';
        jpeg_destroy_decompress(&info);
        std::free(out->pixels);
        out->pixels = nullptr;
        return 0;
    }
    jpeg_create_decompress(&info);
    info.progress = &watch.manager;
    jpeg_mem_src(&info, data, size);
    jpeg_read_header(&info, TRUE);
    if (!ImageCodec::SizeAllowed(info.image_width, info.image_height, *limits)) {
        std::strcpy(out->message, "picture too large");
        jpeg_destroy_decompress(&info);
        return 0;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    const size_t stride = static_cast<size_t>(info.output_width) * 4;
    out->pixels = static_cast<unsigned char*>(std::malloc(stride * info.output_height));
    if (!out->pixels) {
        std::strcpy(out->message, "out of memory");
        jpeg_destroy_decompress(&info);
        return 0;
    }
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->pixels + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return 1;
}

struct RawEncoded {
    unsigned char* bytes;  // malloc'd by the library's memory destination
    unsigned long size;
};

int EncodeRaw(const unsigned char* rgba, int width, int height, int quality, RawEncoded* out) {
    jpeg_compress_struct info;
    JpegError error;
    out->bytes = nullptr;
    out->size = 0;
    PrepareErrors(error);
    info.err = &error.manager;
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        std::free(out->bytes);
        out->bytes = nullptr;
        return 0;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out->bytes, &out->size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_EXT_RGBA;  // the alpha byte is skipped
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const size_t stride = static_cast<size_t>(width) * 4;
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(rgba + stride * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return 1;
}

}  // namespace

DecodedPixels JpegCodec::DecodePixels(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    DecodedPixels out;
    if (bytes.empty()) {
        out.error = "no image bytes";
        return out;
    }
    RawPicture raw;
    if (!DecodeRaw(bytes.data(), static_cast<unsigned long>(bytes.size()), &limits, &raw)) {
        out.error = std::string("JPEG: ") + raw.message;
        return out;
    }
    const size_t size = static_cast<size_t>(raw.width) * raw.height * 4;
    out.rgba.assign(raw.pixels, raw.pixels + size);
    std::free(raw.pixels);
    out.width = raw.width;
    out.height = raw.height;
    return out;
}

DecodedImage JpegCodec::Decode(std::span<const uint8_t> bytes, const DecodeLimits& limits) {
    return ImageCodec::ToImage(DecodePixels(bytes, limits));
}

std::optional<std::vector<uint8_t>> JpegCodec::Encode(const Texture& texture, int quality) {
    if (texture.Empty()) return std::nullopt;
    quality = quality < 1 ? 1 : (quality > 100 ? 100 : quality);
    RawEncoded raw;
    if (!EncodeRaw(texture.Pixels().data(), texture.Width(), texture.Height(), quality, &raw)) {
        return std::nullopt;
    }
    std::vector<uint8_t> out(raw.bytes, raw.bytes + raw.size);
    std::free(raw.bytes);
    return out;
}

}  // namespace Engine
