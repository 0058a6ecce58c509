/*
 * Turns collected UI items into batches of textured triangles and hands them to the draw backend.
 * For each item, the clip is set first, then the graphic's rectangle becomes a mapping to screen
 * pixels, and the drawing method queues quads or fans through it. The queue holds one texture and
 * one clip at a time, so whatever would change either, or the pixels behind a queued texture, must
 * flush first to keep the painting order. Textures, rendered strings and text layouts are cached
 * with the frame of their last use, and a periodic pass at the end of a frame drops the stale
 * ones.
 */
#include "engine/window/UiRenderer.h"

#include <SDL.h>  // the surfaces of rendered text

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>

#include "engine/scene/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "engine/window/FontLibrary.h"

namespace Engine {

namespace {

// Cached textures and texts unused for this many frames are released.
constexpr int64_t keepFrames = 180;

// Red ends up in the lowest byte and alpha in the highest, which is why callers test `rgba >> 24`
// for visibility. Bytes r=255, g=128, b=0, a=255 give 0xFF0080FF. Unpack relies on the same order.
uint32_t Pack(Color c, float alpha) {
    const uint32_t r = Color::ToByte(c.r);
    const uint32_t g = Color::ToByte(c.g);
    const uint32_t b = Color::ToByte(c.b);
    const uint32_t a = Color::ToByte(c.a * alpha);
    return r | g << 8 | b << 16 | a << 24;
}

struct Rgba {
    uint8_t r, g, b, a;
};

Rgba Unpack(uint32_t rgba) {
    return {uint8_t(rgba & 0xFF), uint8_t(rgba >> 8 & 0xFF), uint8_t(rgba >> 16 & 0xFF), uint8_t(rgba >> 24)};
}

DrawVertex Vertex(SDL_FPoint at, Rgba c, float u, float v) { return {at.x, at.y, c.r, c.g, c.b, c.a, u, v}; }

}  // namespace

// From a rectangle's own coordinates (pivot at the origin, y up) to SDL's screen pixels (y down).
struct UiRenderer::Mapping {
    // The rectangle in local units; its x and y are subtracted first, so its lower-left corner
    // lands on `origin`.
    Rect rect;
    Vector2 origin;  // world position of the rectangle's lower-left corner
    Vector2 ex;      // world step for one local unit along x
    Vector2 ey;      // along y
    float screenHeight = 0;
    // True when the rectangle is neither rotated nor mirrored; only then does DrawText snap to
    // whole pixels.
    bool axisAligned = false;

    // Steps from the lower-left corner along both axes, then flips y. With rect.x = -50, origin.x
    // = 200 and ex = (2, 0), local x 0 is 50 units in and lands at 200 + 50 * 2 = 300.
    SDL_FPoint Map(float x, float y) const {
        const float dx = x - rect.x;
        const float dy = y - rect.y;
        const float wx = origin.x + dx * ex.x + dy * ey.x;
        const float wy = origin.y + dx * ex.y + dy * ey.y;
        return {wx, screenHeight - wy};
    }
    // Measured along the vertical axis only; text uses this one factor for both directions.
    float PixelsPerUnit() const { return ey.Length(); }
};

// Both arguments are kept as references, and the destructor still calls the backend, so the
// backend must outlive the renderer.
UiRenderer::UiRenderer(IDrawBackend& b, FontLibrary& f) : backend(b), fonts(f) {}

// Every recorded frame number is below INT64_MAX, so this empties all the caches and destroys
// their backend textures.
UiRenderer::~UiRenderer() { Release(INT64_MAX); }

void UiRenderer::DrawFrame(int width, int height) {
    // Advanced before anything is drawn, because cache entries touched during this frame are
    // stamped with the new number.
    ++frame;
    stats = {};
    screenHeight = height;
    backend.BeginFrame(width, height);
    clipOn = false;

    std::vector<Camera*> cameras;
    Camera::AllEnabled(cameras);
    for (Camera* camera : cameras) {
        if (camera->ClearsBackground()) {
            // Quads queued for earlier cameras must reach the backend before this fill, or they
            // would be painted over the new background.
            Flush();
            const Rect area = camera->PixelRect();
            const Color c = camera->BackgroundColor();
            // The camera's area counts y upwards, the backend's downwards, so the upper edge gives
            // `top`. On a 600 pixel high screen, an area from y 100 to 300 becomes top 300, height
            // 200. Rounding outwards covers partly touched edge pixels.
            const int x0 = int(std::floor(area.x));
            const int top = int(std::floor(height - area.YMax()));
            const DrawRect r{x0, top, int(std::ceil(area.XMax())) - x0, int(std::ceil(height - area.y)) - top};
            backend.SetClip(nullptr);
            // Kept in step with the backend's cleared clip; otherwise SetClip could skip setting a
            // clip it believes is still active.
            clipOn = false;
            backend.FillOpaque(r, Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b));
        }
        scratch.clear();
        UiDrawList::Collect(camera, scratch);
        DrawItems(scratch);
    }
    // Overlay items come last, so they cover what the cameras drew. `scratch` is a member so that
    // its storage is reused between passes.
    scratch.clear();
    UiDrawList::Collect(nullptr, scratch);
    DrawItems(scratch);
    Flush();
    backend.SetClip(nullptr);
    clipOn = false;
    // Runs on every 30th frame, after the flush, so entries live a little longer than keepFrames.
    // One last used in frame 100 survives the pass at 270 (limit 90) and goes at 300 (limit 120).
    if (frame % 30 == 0) Release(frame - keepFrames);
    stats.cachedTextures = textures.size();
    stats.cachedTexts = texts.size();
}

void UiRenderer::DrawItems(const std::vector<UiDrawItem>& items) {
    for (const UiDrawItem& item : items) {
        if (!item.graphic || item.groupAlpha <= 0) continue;
        // An empty clip means that the masks leave nothing of the item visible.
        if (item.clipped && (item.clip.width <= 0 || item.clip.height <= 0)) continue;
        SetClip(item);
        // Counts items that pass the tests above, even if their drawing method then finds nothing
        // to draw.
        ++stats.items;
        if (const auto* image = dynamic_cast<const Image*>(item.graphic)) {
            DrawImage(*image, item);
        } else if (const auto* raw = dynamic_cast<const RawImage*>(item.graphic)) {
            DrawRawImage(*raw, item);
        } else if (const auto* text = dynamic_cast<const Text*>(item.graphic)) {
            DrawText(*text, item);
        }
    }
}

void UiRenderer::SetClip(const UiDrawItem& item) {
    // With clipping off on both sides the item's rectangle doesn't matter; with it on, the
    // rectangles must match too. Returning here lets neighbouring items under the same mask share
    // a batch.
    if (item.clipped == clipOn && (!clipOn || item.clip == clipRect)) return;
    // The backend's clip applies to a whole draw call, so quads queued under the previous clip
    // have to go out before it changes.
    Flush();
    clipOn = item.clipped;
    clipRect = item.clip;
    if (!clipOn) {
        backend.SetClip(nullptr);
        return;
    }
    // Rounded outwards to whole pixels: x from 10.4 to 20.2 becomes 10 to 21, a width of 11. The y
    // edges swap roles because screen y runs down.
    const int x0 = int(std::floor(clipRect.x));
    const int x1 = int(std::ceil(clipRect.XMax()));
    const int top = int(std::floor(screenHeight - clipRect.YMax()));
    const int bottom = int(std::ceil(screenHeight - clipRect.y));
    const DrawRect r{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
    backend.SetClip(&r);
}


namespace {

// The mapping of a graphic's rectangle; false when it has no area to draw.
template <class M>
bool MakeMapping(const Graphic& graphic, float screenHeight, M& m) {
    // The mapping type is a template parameter because UiRenderer::Mapping is private and can't be
    // named by a free function.
    RectTransform* rt = graphic.GetRectTransform();
    if (!rt) return false;
    const Rect r = rt->GetRect();
    // Also protects the divisions by width and height below.
    if (r.width <= 0 || r.height <= 0) return false;
    const auto corners = rt->WorldCorners();  // lower-left, upper-left, upper-right, lower-right
    m.rect = r;
    m.origin = {corners[0].x, corners[0].y};
    // The edge from lower-left to lower-right, shared out per local unit, carries both scale and
    // rotation: 100 units spanning 200 pixels give a step of length 2.
    m.ex = Vector2{corners[3].x - corners[0].x, corners[3].y - corners[0].y} / r.width;
    m.ey = Vector2{corners[1].x - corners[0].x, corners[1].y - corners[0].y} / r.height;
    m.screenHeight = screenHeight;
    // Requiring positive steps rules out mirrored rectangles and lets DrawText divide by ex.x and
    // ey.y.
    m.axisAligned = std::abs(m.ex.y) < 1e-6f && std::abs(m.ey.x) < 1e-6f && m.ex.x > 0 && m.ey.y > 0;
    return true;
}

}  // namespace

void UiRenderer::Quad(DrawTexture* texture, const Mapping& map, float x0, float y0, float x1, float y1, float u0,
                      float v0, float u1, float v1, uint32_t rgba) {
    // Drops empty pieces, such as the middle cells of a sliced image whose borders take up the
    // whole rectangle.
    if (x1 <= x0 || y1 <= y0) return;
    const Rgba c = Unpack(rgba);
    // A batch has a single texture, with null standing for plain colour. Alternating textures
    // therefore cost a draw call at each switch.
    if (texture != batchTexture) {
        Flush();
        batchTexture = texture;
    }
    const int base = int(vertices.size());
    // Top-left, top-right, bottom-right, bottom-left (local y up: y1 is the top).
    vertices.push_back(Vertex(map.Map(x0, y1), c, u0, v0));
    vertices.push_back(Vertex(map.Map(x1, y1), c, u1, v0));
    vertices.push_back(Vertex(map.Map(x1, y0), c, u1, v1));
    vertices.push_back(Vertex(map.Map(x0, y0), c, u0, v1));
    // Two triangles share the diagonal from top-left to bottom-right. Indices count from the start
    // of the current batch: a second quad has base 4 and adds 4, 5, 6, 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

// The first point is the hub and the others follow the outline in order, so n points give n - 2
// triangles: five points make (0,1,2), (0,2,3) and (0,3,4).
void UiRenderer::Fan(DrawTexture* texture, const std::vector<DrawVertex>& ring) {
    if (ring.size() < 3) return;
    if (texture != batchTexture) {
        Flush();
        batchTexture = texture;
    }
    const int base = int(vertices.size());
    vertices.insert(vertices.end(), ring.begin(), ring.end());
    for (int i = 1; i + 1 < int(ring.size()); ++i) {
        indices.push_back(base);
        indices.push_back(base + i);
        indices.push_back(base + i + 1);
    }
}

void UiRenderer::DrawSolid(const UiDrawItem&, const Mapping& map, Rect r, uint32_t rgba) {
    Quad(nullptr, map, r.x, r.y, r.XMax(), r.YMax(), 0, 0, 0, 0, rgba);
}

void UiRenderer::DrawImage(const Image& image, const UiDrawItem& item) {
    Mapping map;
    if (!MakeMapping(image, float(screenHeight), map)) return;
    const uint32_t rgba = Pack(image.GetColor(), item.groupAlpha);
    // Leaving before Upload means an invisible image neither creates a texture nor renews the last
    // use of a cached one.
    if ((rgba >> 24) == 0) return;
    Rect r = map.rect;
    const SpritePtr& sprite = image.GetSprite();
    DrawTexture* tex = sprite && sprite->GetTexture() ? Upload(sprite->GetTexture()) : nullptr;
    if (!tex) {
        if (sprite && sprite->GetTexture()) return;  // a picture that could not be uploaded draws nothing
        if (image.GetType() == Image::Type::Filled && image.FillAmount() < 1) {
            // A plain filled rectangle still honours its fill.
        } else {
            DrawSolid(item, map, r, rgba);
            return;
        }
    }
    // v0 is the top of the picture and v1 the bottom, as Quad expects, although local y runs
    // upwards.
    float u0 = sprite ? sprite->U0() : 0, v0 = sprite ? sprite->V0() : 0;
    float u1 = sprite ? sprite->U1() : 1, v1 = sprite ? sprite->V1() : 1;

    if (image.PreserveAspect() && sprite && sprite->Width() > 0 && sprite->Height() > 0 &&
        image.GetType() != Image::Type::Sliced) {
        const float aspect = float(sprite->Width()) / float(sprite->Height());
        // Shrinks the longer side and centres the result. A 200x100 sprite has aspect 2; in a
        // 300x100 rectangle the ratio is 3, so the width drops to 200 and x moves in by 50.
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }

    switch (image.GetType()) {
        case Image::Type::Simple:
            Quad(tex, map, r.x, r.y, r.XMax(), r.YMax(), u0, v0, u1, v1, rgba);
            return;
        case Image::Type::Sliced: {
            if (!sprite || !sprite->IsSliced()) {
                Quad(tex, map, r.x, r.y, r.XMax(), r.YMax(), u0, v0, u1, v1, rgba);
                return;
            }
            const SpriteBorder b = sprite->Border();
            const float tw = float(sprite->GetTexture()->Width());
            const float th = float(sprite->GetTexture()->Height());
            float left = float(b.left), right = float(b.right), bottom = float(b.bottom), top = float(b.top);
            // Borders that don't fit are scaled down together, so they meet without overlapping:
            // left 30 and right 10 in a width of 20 become 15 and 5.
            if (left + right > r.width) {
                const float k = r.width / (left + right);
                left *= k;
                right *= k;
            }
            if (bottom + top > r.height) {
                const float k = r.height / (bottom + top);
                bottom *= k;
                top *= k;
            }
            const float xs[4] = {r.x, r.x + left, r.XMax() - right, r.XMax()};
            // Uses the sprite's unscaled borders, so a shrunken corner still shows its whole piece
            // of the picture.
            const float us[4] = {u0, u0 + b.left / tw, u1 - b.right / tw, u1};
            const float ys[4] = {r.y, r.y + bottom, r.YMax() - top, r.YMax()};  // upwards
            // Runs from v1 to v0 because `ys` climbs from the bottom while v grows downwards. In
            // the loop, row j thus takes vs[j + 1] for its top edge and vs[j] for its bottom.
            const float vs[4] = {v1, v1 - b.bottom / th, v0 + b.top / th, v0};
            for (int j = 0; j < 3; ++j) {
                for (int i = 0; i < 3; ++i) {
                    Quad(tex, map, xs[i], ys[j], xs[i + 1], ys[j + 1], us[i], vs[j + 1], us[i + 1], vs[j], rgba);
                }
            }
            return;
        }
        case Image::Type::Filled:
            break;
    }

    const float amount = std::clamp(image.FillAmount(), 0.f, 1.f);
    if (amount <= 0) return;
    switch (image.GetFillMethod()) {
        case Image::FillMethod::Horizontal: {
            // Cutting the rectangle and the texture range by the same fraction uncovers the
            // picture instead of squeezing it. With width 200 and amount 0.25, a 50 unit strip
            // shows a quarter of the u range; origin 1 keeps the right-hand end.
            const float w = r.width * amount;
            const float du = (u1 - u0) * amount;
            if (image.FillOrigin() == 1) {
                Quad(tex, map, r.XMax() - w, r.y, r.XMax(), r.YMax(), u1 - du, v0, u1, v1, rgba);
            } else {
                Quad(tex, map, r.x, r.y, r.x + w, r.YMax(), u0, v0, u0 + du, v1, rgba);
            }
            return;
        }
        case Image::FillMethod::Vertical: {
            const float h = r.height * amount;
            const float dv = (v1 - v0) * amount;
            // Origin 1 fills from the top, so the strip keeps the v range starting at v0;
            // otherwise it grows from the bottom and keeps the range ending at v1.
            if (image.FillOrigin() == 1) {
                Quad(tex, map, r.x, r.YMax() - h, r.XMax(), r.YMax(), u0, v0, u1, v0 + dv, rgba);
            } else {
                Quad(tex, map, r.x, r.y, r.XMax(), r.y + h, u0, v1 - dv, u1, v1, rgba);
            }
            return;
        }
        case Image::FillMethod::Radial360: {
            if (amount >= 1) {
                Quad(tex, map, r.x, r.y, r.XMax(), r.YMax(), u0, v0, u1, v1, rgba);
                return;
            }
            // A fan from the centre, starting straight up, sweeping the filled angle; the outline follows the
            // rectangle's edges, passing through each corner inside the sweep.
            const Rgba c = Unpack(rgba);
            const float sign = image.FillClockwise() ? 1.f : -1.f;
            const float sweep = amount * 2 * std::numbers::pi_v<float>;
            // Finds where a ray from the centre meets the edge of a unit square, by scaling its
            // larger component to 0.5. Angle 0 gives (0.5, 1), the middle of the top edge; 45
            // degrees clockwise gives the corner (1, 1). Sine and cosine are never both near zero,
            // so the division holds. Stretching the square to the rectangle keeps corners on
            // corners.
            auto point = [&](float angle) {
                const float dx = sign * std::sin(angle);
                const float dy = std::cos(angle);
                const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
                const float fx = 0.5f + dx * k;
                const float fy = 0.5f + dy * k;
                return Vertex(map.Map(r.x + fx * r.width, r.y + fy * r.height), c, u0 + (u1 - u0) * fx,
                              v1 - (v1 - v0) * fy);
            };
            std::vector<DrawVertex> ring;
            ring.push_back(Vertex(map.Map(r.x + r.width / 2, r.y + r.height / 2), c, (u0 + u1) / 2, (v0 + v1) / 2));
            ring.push_back(point(0));
            const float quarter = std::numbers::pi_v<float> / 2;
            // Corners sit at 45, 135, 225 and 315 degrees of the square. An amount of 0.5 sweeps
            // 180 degrees and passes two of them, so the ring is centre, top, two corners and end
            // point: three triangles.
            for (float corner = quarter / 2; corner < sweep; corner += quarter) ring.push_back(point(corner));
            ring.push_back(point(sweep));
            Fan(tex, ring);
            return;
        }
    }
}

void UiRenderer::DrawRawImage(const RawImage& raw, const UiDrawItem& item) {
    Mapping map;
    if (!MakeMapping(raw, float(screenHeight), map)) return;
    const uint32_t rgba = Pack(raw.GetColor(), item.groupAlpha);
    if ((rgba >> 24) == 0) return;
    const Rect r = map.rect;
    // Having no texture means a plain coloured rectangle, whereas a texture that can't be uploaded
    // draws nothing.
    if (!raw.GetTexture()) {
        DrawSolid(item, map, r, rgba);
        return;
    }
    DrawTexture* tex = Upload(raw.GetTexture());
    if (!tex) return;
    const Rect uv = raw.UvRect();
    if (uv.width <= 0 || uv.height <= 0) return;
    // Split the texture rectangle at whole texture repeats: each tile draws a part of one copy.
    const float ux0 = uv.x, ux1 = uv.XMax(), uy0 = uv.y, uy1 = uv.YMax();
    // Counts the copies touched, partial ones included: u from 0.5 to 2.5 touches three. Above
    // 1024 tiles nothing is drawn.
    const int tilesX = int(std::ceil(ux1) - std::floor(ux0));
    const int tilesY = int(std::ceil(uy1) - std::floor(uy0));
    if (tilesX <= 0 || tilesY <= 0 || tilesX * tilesY > 1024) return;
    for (float ty = std::floor(uy0); ty < uy1; ty += 1) {
        const float a0 = std::max(uy0, ty), a1 = std::min(uy1, ty + 1);
        if (a1 <= a0) continue;
        const float y0 = r.y + (a0 - uy0) / uv.height * r.height;
        const float y1 = r.y + (a1 - uy0) / uv.height * r.height;
        // Texture rows run top to bottom; the texture rectangle counts from the bottom.
        const float vBottom = 1 - (a0 - ty), vTop = 1 - (a1 - ty);
        for (float tx = std::floor(ux0); tx < ux1; tx += 1) {
            const float b0 = std::max(ux0, tx), b1 = std::min(ux1, tx + 1);
            if (b1 <= b0) continue;
            // Converts the tile's share of the texture range back to local units. For u from 0.5
            // to 2.5 over a width of 100, the pieces span 0 to 25, 25 to 75 and 75 to 100.
            const float x0 = r.x + (b0 - ux0) / uv.width * r.width;
            const float x1 = r.x + (b1 - ux0) / uv.width * r.width;
            // Subtracting the tile's whole number brings the coordinates into 0 to 1, so repeating
            // doesn't depend on the backend's wrapping.
            Quad(tex, map, x0, y0, x1, y1, b0 - tx, vTop, b1 - tx, vBottom, rgba);
        }
    }
}

void UiRenderer::DrawText(const Text& text, const UiDrawItem& item) {
    Mapping map;
    if (!MakeMapping(text, float(screenHeight), map)) return;
    if (text.GetText().empty()) return;
    // Layout works in screen pixels, so glyphs are rendered at their displayed size; dividing by
    // this factor returns positions to local units.
    const float ppu = map.PixelsPerUnit();
    if (ppu <= 0) return;
    const Rect r = map.rect;
    // A new entry has scale 0, which can't equal the positive `ppu`, so a label's first use always
    // runs the layout.
    CachedLayout& cached = layouts[&text];
    cached.lastUsed = frame;
    const float boxWidth = r.width * ppu;
    const float boxHeight = r.height * ppu;
    // Layout is redone when the label's version or string, the pixel size of its box or its scale
    // changes. Moving a label without resizing it reuses the stored pieces.
    if (cached.version != text.Version() || cached.text != text.GetText() || cached.boxWidth != boxWidth ||
        cached.boxHeight != boxHeight || cached.scale != ppu) {
        TextLayoutOptions o;
        o.family = text.Font();
        o.pixelsPerUnit = ppu;
        o.boxWidth = boxWidth;
        o.boxHeight = boxHeight;
        o.wrap = text.Wrap();
        o.lineSpacing = text.LineSpacing();
        o.alignment = text.Alignment();
        o.autoSize = text.AutoSize();
        o.minSize = text.MinFontSize();
        o.baseSize = text.FontSize();
        o.spriteAspect = [&text](const std::string& name) {
            SpritePtr s = text.FindInlineSprite(name);
            return s && s->Height() > 0 ? float(s->Width()) / float(s->Height()) : 1.f;
        };
        cached.layout = TextLayout::Layout(text.Runs(), o, fonts);
        cached.version = text.Version();
        cached.text = text.GetText();
        cached.boxWidth = boxWidth;
        cached.boxHeight = boxHeight;
        cached.scale = ppu;
    }
    for (const TextPiece& piece : cached.layout.pieces) {
        const float x0 = r.x + piece.x / ppu;
        // Piece positions count down from the top edge, local y counts up: with YMax 50, ppu 2 and
        // piece.top 30, the piece starts at 35.
        const float top = r.YMax() - piece.top / ppu;
        if (!piece.sprite.empty()) {
            SpritePtr s = text.FindInlineSprite(piece.sprite);
            if (!s || !s->GetTexture()) continue;
            DrawTexture* tex = Upload(s->GetTexture());
            if (!tex) continue;
            // Tinted white so the sprite keeps its own colours; only the alpha of its run and the
            // group's fade apply.
            const uint32_t rgba = Pack(Color(1, 1, 1, piece.color.a), item.groupAlpha);
            Quad(tex, map, x0, top - piece.height / ppu, x0 + piece.width / ppu, top, s->U0(), s->V0(), s->U1(),
                 s->V1(), rgba);
            continue;
        }
        const CachedText* rendered = RenderedText(piece);
        if (!rendered) continue;
        // Spans coloured by a tag keep their own colour but still fade with the label.
        Color color = piece.color;
        // A run in the label's own colour already carries the label's alpha; multiplying again
        // would turn 0.5 into 0.25.
        if (!(color == text.GetColor())) color.a *= text.GetColor().a;
        const uint32_t rgba = Pack(color, item.groupAlpha);
        if ((rgba >> 24) == 0) continue;
        float lx0 = x0;
        float ltop = top;
        if (map.axisAligned) {
            // Whole pixels keep glyphs sharp.
            const SDL_FPoint at = map.Map(x0, top);
            // The pixel offset is converted to local units: a left edge at 100.3 with ex.x = 2
            // moves by -0.15 units. The y correction is subtracted because screen y runs the other
            // way.
            lx0 += (std::round(at.x) - at.x) / map.ex.x;
            ltop -= (std::round(at.y) - at.y) / map.ey.y;
        }
        // The quad takes its size from the rendered bitmap, not from the piece's layout width, so
        // that the glyphs aren't stretched to fit.
        Quad(rendered->texture, map, lx0, ltop - rendered->height / ppu, lx0 + rendered->width / ppu, ltop, 0, 0, 1,
             1, rgba);
    }
}

// Returns the backend's copy of a texture, creating or refreshing it when the version differs.
// Null means there are no pixels or creation failed; a failed entry keeps a null handle, so the
// next call tries again.
DrawTexture* UiRenderer::Upload(const TexturePtr& texture) {
    if (!texture || texture->Empty()) return nullptr;
    CachedTexture& entry = textures[texture->Id()];
    entry.lastUsed = frame;
    if (entry.texture && entry.version == texture->Version()) return entry.texture;
    Flush();  // queued quads must see the old pixels
    // UpdateTexture passes no dimensions, so a change of size needs a new backend texture.
    if (entry.texture && (entry.width != texture->Width() || entry.height != texture->Height())) {
        backend.DestroyTexture(entry.texture);
        entry.texture = nullptr;
    }
    if (!entry.texture) {
        entry.texture = backend.CreateTexture(texture->Width(), texture->Height(), texture->Pixels().data());
        if (!entry.texture) return nullptr;
        entry.width = texture->Width();
        entry.height = texture->Height();
    } else {
        backend.UpdateTexture(entry.texture, texture->Pixels().data());
    }
    entry.version = texture->Version();
    // Held weakly so that the cache doesn't keep the source alive; Release drops the entry once
    // the source is gone.
    entry.source = texture;
    return entry.texture;
}

// Colour is not part of the key: the tint comes from the quad's vertices, so one bitmap serves a
// string in all its colours. The text goes last, so a '|' inside it can't shift the other fields.
const UiRenderer::CachedText* UiRenderer::RenderedText(const TextPiece& piece) {
    std::string key = piece.face.family;
    key += '|';
    key += std::to_string(piece.face.pixelSize);
    key += piece.face.bold ? "b" : "-";
    key += piece.face.italic ? "i" : "-";
    key += '|';
    key += piece.text;
    auto it = texts.find(key);
    if (it != texts.end()) {
        it->second.lastUsed = frame;
        // Failed renderings are cached as well, with a null texture, and aren't retried until the
        // entry has gone unused long enough to be released.
        return it->second.texture ? &it->second : nullptr;
    }
    CachedText entry;
    entry.lastUsed = frame;
    if (SDL_Surface* surface = fonts.Render(piece.text, piece.face)) {
        // Rows of a surface may be padded; the backend takes them packed.
        std::vector<uint8_t> pixels(size_t(surface->w) * surface->h * 4);
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(&pixels[size_t(y) * surface->w * 4], static_cast<uint8_t*>(surface->pixels) + y * surface->pitch,
                        size_t(surface->w) * 4);
        }
        entry.texture = backend.CreateTexture(surface->w, surface->h, pixels.data());
        entry.width = surface->w;
        entry.height = surface->h;
        // The surface is ours to free, and its pixels have already been copied into the backend
        // texture.
        SDL_FreeSurface(surface);
    }
    auto& stored = texts[key] = entry;
    // Nodes of a std::map stay put when others are inserted, so this pointer is valid until
    // Release erases the entry.
    return stored.texture ? &stored : nullptr;
}

// Erases entries last used strictly before the given frame; textures whose source has died go
// regardless of age.
void UiRenderer::Release(int64_t olderThan) {
    // Queued triangles may still refer to textures that are about to be destroyed.
    Flush();
    batchTexture = nullptr;
    for (auto it = textures.begin(); it != textures.end();) {
        if (it->second.lastUsed < olderThan || it->second.source.expired()) {
            if (it->second.texture) backend.DestroyTexture(it->second.texture);
            it = textures.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = texts.begin(); it != texts.end();) {
        if (it->second.lastUsed < olderThan) {
            if (it->second.texture) backend.DestroyTexture(it->second.texture);
            it = texts.erase(it);
        } else {
            ++it;
        }
    }
    // Layouts own no backend objects, so erasing them is enough. The Text pointers serve only as
    // keys and are never followed here.
    std::erase_if(layouts, [&](const auto& entry) { return entry.second.lastUsed < olderThan; });
}
void UiRenderer::Flush() {
    // Makes the call free when nothing is queued, so callers can flush without checking.
    if (vertices.empty()) return;
    backend.DrawTriangles(batchTexture, vertices.data(), int(vertices.size()), indices.data(), int(indices.size()));
    ++stats.batches;
    // Both are cleared together because the indices count from the start of `vertices`.
    // batchTexture stays, so further quads with the same texture simply start a new batch.
    vertices.clear();
    indices.clear();
}

}  // namespace Engine
