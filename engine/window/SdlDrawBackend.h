/*
 * Declares a backend whose only state is the SDL renderer it draws on, so clip and blend settings
 * live in SDL itself.
 */
#pragma once
#include "engine/window/IDrawBackend.h"

// Declared by name only, which spares users of this header the SDL include.
struct SDL_Renderer;

namespace Engine {

// Drawing through an SDL renderer (the window's, usually on the graphics card).
class SdlDrawBackend final : public IDrawBackend {
public:
    explicit SdlDrawBackend(SDL_Renderer* renderer) : renderer(renderer) {}

    void BeginFrame(int width, int height) override;
    void FillOpaque(const DrawRect& rect, uint8_t r, uint8_t g, uint8_t b) override;
    DrawTexture* CreateTexture(int width, int height, const uint8_t* rgba) override;
    void UpdateTexture(DrawTexture* texture, const uint8_t* rgba) override;
    void DestroyTexture(DrawTexture* texture) override;
    void SetClip(const DrawRect* rect) override;
    void DrawTriangles(DrawTexture* texture, const DrawVertex* vertices, int vertexCount, const int* indices,
                       int indexCount) override;
    bool ReadPixels(uint8_t* rgba, int width, int height) override;
    void Present() override;

private:
    // Not owned: it must outlive the calls made here and is never destroyed by this class.
    SDL_Renderer* renderer;
};

}  // namespace Engine
