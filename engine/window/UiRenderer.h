#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/media/Texture.h"
#include "engine/scene/Rect.h"
#include "engine/ui/UiDrawList.h"
#include "engine/window/IDrawBackend.h"
#include "engine/window/TextLayout.h"


namespace Engine {

class FontLibrary;
class Image;
class RawImage;
class Text;

// Draws the canvases of every enabled camera (by depth, each camera's background first when it clears it)
// and then the overlay canvases through a draw backend (SDL's renderer in a window, our rasterizer headless): images (simple, sliced, filled), raw images (with
// scrolling and repeating texture rectangles), text labels with their styled runs and inline sprites, each
// tinted by its colour and faded by its canvas groups, clipped by its masks. Geometry follows each
// rectangle's world corners, so rotated and scaled objects draw as such. Uploaded textures and rendered
// text stay cached while they are used and are released a few seconds after their last use.
class UiRenderer {
public:
    UiRenderer(IDrawBackend& backend, FontLibrary& fonts);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // One whole frame: clears to black, draws everything, releases what went unused.
    void DrawFrame(int screenWidth, int screenHeight);

    struct Stats {
        int items = 0;
        int batches = 0;
        size_t cachedTextures = 0;
        size_t cachedTexts = 0;
    };
    const Stats& LastFrame() const { return stats; }

private:
    struct Mapping;
    struct CachedTexture {
        DrawTexture* texture = nullptr;
        uint64_t version = 0;
        int width = 0;
        int height = 0;
        std::weak_ptr<Texture> source;
        int64_t lastUsed = 0;
    };
    struct CachedText {
        DrawTexture* texture = nullptr;
        int width = 0;
        int height = 0;
        int64_t lastUsed = 0;
    };
    struct CachedLayout {
        uint64_t version = 0;
        std::string text;
        float boxWidth = 0;
        float boxHeight = 0;
        float scale = 0;
        TextLayoutResult layout;
        int64_t lastUsed = 0;
    };

    void DrawItems(const std::vector<UiDrawItem>& items);
    void DrawImage(const Image& image, const UiDrawItem& item);
    void DrawRawImage(const RawImage& raw, const UiDrawItem& item);
    void DrawText(const Text& text, const UiDrawItem& item);
    void DrawSolid(const UiDrawItem& item, const Mapping& map, Rect r, uint32_t rgba);

    DrawTexture* Upload(const TexturePtr& texture);
    const CachedText* RenderedText(const TextPiece& piece);
    // Queues a quad (local rectangle x0,y0-x1,y1 with texture coordinates u0,v0 at its top-left and u1,v1 at
    // its bottom-right) for the given texture.
    void Quad(DrawTexture* texture, const Mapping& map, float x0, float y0, float x1, float y1, float u0, float v0,
              float u1, float v1, uint32_t rgba);
    void Fan(DrawTexture* texture, const std::vector<DrawVertex>& ring);
    void SetClip(const UiDrawItem& item);
    void Flush();
    void Release(int64_t olderThan);

    IDrawBackend& backend;
    FontLibrary& fonts;
    int screenHeight = 0;
    int64_t frame = 0;
    Stats stats;

    DrawTexture* batchTexture = nullptr;
    std::vector<DrawVertex> vertices;
    std::vector<int> indices;
    bool clipOn = false;
    Rect clipRect;

    std::unordered_map<uint64_t, CachedTexture> textures;
    std::map<std::string, CachedText> texts;
    std::unordered_map<const Text*, CachedLayout> layouts;
    std::vector<UiDrawItem> scratch;
};

}  // namespace Engine
