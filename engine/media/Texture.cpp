/*
 * Keeps RGBA8 pixels in one vector whose length is width * height * 4 once a constructor has run,
 * which GetPixel, SetPixel and Fill rely on when they index it. Each constructed texture draws a
 * fresh id from a shared counter, and the editing methods raise the version so that cached copies
 * can be seen as stale.
 */
#include "engine/media/Texture.h"

#include <algorithm>
#include <atomic>

namespace Engine {

namespace {
// Atomic because a decoding helper may build a texture off the main thread before handing it over.
std::atomic<uint64_t> nextTextureId{1};
}  // namespace

Texture::Texture(int w, int h) : Texture(w, h, {}) {}

Texture::Texture(int w, int h, std::vector<uint8_t> rgba)
    : width(std::max(0, w)), height(std::max(0, h)), pixels(std::move(rgba)), id(nextTextureId++) {
    // One zero side collapses both to 0, so a 5 x 0 texture reports 0 x 0 and holds no bytes.
    if (width == 0 || height == 0) width = height = 0;
    pixels.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

std::shared_ptr<Texture> Texture::Create(int w, int h) { return std::make_shared<Texture>(w, h); }

std::shared_ptr<Texture> Texture::Create(int w, int h, std::vector<uint8_t> rgba) {
    return std::make_shared<Texture>(w, h, std::move(rgba));
}

std::span<uint8_t> Texture::EditPixels() {
    ++version;
    return pixels;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel(int x, int y, Color32 c) {
    // A write outside leaves the version alone, since no pixel changed.
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++version;
}

void Texture::Fill(Color32 c) {
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
        pixels[i] = c.r;
        pixels[i + 1] = c.g;
        pixels[i + 2] = c.b;
        pixels[i + 3] = c.a;
    }
    ++version;
}

}  // namespace Engine
