#pragma once
#include <cstdint>

namespace Engine {

// A corner of a triangle to draw: screen pixels (y down), colour (straight alpha) and texture coordinates.
struct DrawVertex {
    float x = 0;
    float y = 0;
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    uint8_t a = 255;
    float u = 0;
    float v = 0;
};

struct DrawRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class DrawTexture;

// Where the canvas renderer draws: textured, colour-modulated triangles blended "over" with straight alpha,
// opaque rectangles, a clip rectangle, and reading the frame back. The window draws through SDL's renderer;
// the headless target has a software rasterizer of its own.
class IDrawBackend {
public:
    virtual ~IDrawBackend() = default;
    virtual void BeginFrame(int width, int height) = 0;  // clears to opaque black
    virtual void FillOpaque(const DrawRect& rect, uint8_t r, uint8_t g, uint8_t b) = 0;
    virtual DrawTexture* CreateTexture(int width, int height, const uint8_t* rgba) = 0;  // none on failure
    virtual void UpdateTexture(DrawTexture* texture, const uint8_t* rgba) = 0;
    virtual void DestroyTexture(DrawTexture* texture) = 0;
    virtual void SetClip(const DrawRect* rect) = 0;  // none: the whole frame
    // Without a texture the triangles take the vertex colours only.
    virtual void DrawTriangles(DrawTexture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                               int indexCount) = 0;
    virtual bool ReadPixels(uint8_t* rgba, int width, int height) = 0;
    virtual void Present() = 0;
};

}  // namespace Engine
