#pragma once
#include <array>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/window/IDrawBackend.h"

namespace Engine {

// A rasterizer of our own for the headless target: an RGBA frame in memory, textures kept with
// premultiplied alpha and halved copies for shrinking, axis-aligned rectangles drawn by a fast path (the
// common case of a canvas), other triangles by edge functions. Integer arithmetic only in the pixel loops,
// so a frame is the same on every machine.
class SoftwareDrawBackend final : public IDrawBackend {
public:
    SoftwareDrawBackend() = default;
    ~SoftwareDrawBackend() override;

    void BeginFrame(int width, int height) override;
    void FillOpaque(const DrawRect& rect, uint8_t r, uint8_t g, uint8_t b) override;
    DrawTexture* CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(DrawTexture* texture, const uint8_t* rgba) override;
    void DestroyTexture(DrawTexture* texture) override;
    void SetClip(const DrawRect* rect) override;
    void DrawTriangles(DrawTexture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    bool ReadPixels(uint8_t* rgba, int width, int height) override;
    void Present() override {}

    int Width() const { return width; }
    int Height() const { return height; }

private:
    struct Texture;
    void Rect(const Texture* texture, const DrawVertex& topLeft, const DrawVertex& bottomRight);
    void Triangle(const Texture* texture, const DrawVertex& a, const DrawVertex& b, const DrawVertex& c);

    int width = 0;
    int height = 0;
    std::vector<uint8_t> frame;
    DrawRect clip;
    std::vector<Texture*> live;
    std::vector<int> cols;       // per-column texel offsets of the rectangle being drawn
    std::vector<uint32_t> span;  // the source colours of one row of it
    // A texel row filtered along the columns of the rectangle being drawn (two: above and below a pixel row).
    const uint32_t* FilteredRow(const uint8_t* row, const uint32_t* keep, size_t columns);
    std::vector<uint32_t> filtered[2];
    const uint8_t* filteredFrom[2] = {nullptr, nullptr};

    // Source colours of textured rectangles drawn in the last frame, by texture, corners and pixel bounds.
    using KeptKey = std::array<uint32_t, 18>;
    struct KeptHash {
        size_t operator()(const KeptKey& k) const {
            uint64_t h = 1469598103934665603ull;
            for (uint32_t w : k) h = (h ^ w) * 1099511628211ull;
            return size_t(h);
        }
    };
    struct Kept {
        std::vector<uint32_t> pixels;
        uint64_t lastFrame = 0;
    };
    std::unordered_map<KeptKey, Kept, KeptHash> kept;
    size_t keptPixels = 0;
    uint64_t frameCount = 0;
    uint64_t serials = 0;
};

}  // namespace Engine
