/*
 * Maps the draw backend interface onto the SDL renderer passed to the constructor. Textures cross
 * the interface as opaque DrawTexture pointers that are really SDL_Texture pointers, and vertices
 * go through without conversion. BeginFrame starts a frame by lifting the clip and clearing to
 * black, and Present ends it. The draw blend mode is renderer state shared by these methods, so
 * each one that draws sets it first.
 */
#include "engine/window/SdlDrawBackend.h"

#include <SDL.h>

#include <cstddef>

namespace Engine {

// Our vertices are handed to SDL as they are.
static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
// DrawTriangles passes our vertices through a cast pointer, so colour and texture coordinates must
// also sit at SDL's offsets.
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace {
SDL_Texture* Sdl(DrawTexture* t) { return reinterpret_cast<SDL_Texture*>(t); }
}  // namespace

void SdlDrawBackend::BeginFrame(int, int) {
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
}

void SdlDrawBackend::FillOpaque(const DrawRect& rect, uint8_t r, uint8_t g, uint8_t b) {
    SDL_Rect area{rect.x, rect.y, rect.width, rect.height};
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, r, g, b, 255);
    SDL_RenderFillRect(renderer, &area);
}

DrawTexture* SdlDrawBackend::CreateTexture(int width, int height, const uint8_t* rgba) {
    SDL_Texture* t =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!t) return nullptr;
    // Textured triangles blend by the texture's own mode, so it is set once here.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    SDL_UpdateTexture(t, nullptr, rgba, width * 4);
    return reinterpret_cast<DrawTexture*>(t);
}

void SdlDrawBackend::UpdateTexture(DrawTexture* texture, const uint8_t* rgba) {
    int w = 0;
    // The caller passes no size, so the row length comes from the texture; rgba must cover its
    // full created size.
    if (SDL_QueryTexture(Sdl(texture), nullptr, nullptr, &w, nullptr) == 0) {
        SDL_UpdateTexture(Sdl(texture), nullptr, rgba, w * 4);
    }
}

void SdlDrawBackend::DestroyTexture(DrawTexture* texture) {
    if (texture) SDL_DestroyTexture(Sdl(texture));
}

void SdlDrawBackend::SetClip(const DrawRect* rect) {
    if (!rect) {
        SDL_RenderSetClipRect(renderer, nullptr);
        return;
    }
    SDL_Rect r{rect->x, rect->y, rect->width, rect->height};
    SDL_RenderSetClipRect(renderer, &r);
}

void SdlDrawBackend::DrawTriangles(DrawTexture* texture, const DrawVertex* vertices, int vertexCount,
                                   const int* indices, int indexCount) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(renderer, Sdl(texture), reinterpret_cast<const SDL_Vertex*>(vertices), vertexCount, indices,
                       indexCount);
}

bool SdlDrawBackend::ReadPixels(uint8_t* rgba, int width, int) {
    // Call this before Present, since SDL does not keep the back buffer's contents after
    // presenting.
    return SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba, width * 4) == 0;
}

void SdlDrawBackend::Present() { SDL_RenderPresent(renderer); }

}  // namespace Engine
