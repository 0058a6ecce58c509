/*
 * Describes a rectangle of a texture with a pivot and stretch borders. The constructor forces
 * rectangle and borders into range, so the texture coordinates derived from them stay within 0..1;
 * without a texture everything collapses to zero size.
 */
#include "engine/media/Sprite.h"

#include <algorithm>

namespace Engine {

Sprite::Sprite(TexturePtr tex, PixelRect r, std::string n, float px, float py, SpriteBorder b)
    : texture(std::move(tex)), name(std::move(n)), pivotX(px), pivotY(py), border(b) {
    const int tw = texture ? texture->Width() : 0;
    const int th = texture ? texture->Height() : 0;
    const int x0 = std::clamp(r.x, 0, tw);
    const int y0 = std::clamp(r.y, 0, th);
    // The far edge is clamped, not the width: x = -5 with width 20 on a 10-pixel texture gives 0
    // to 10.
    const int x1 = std::clamp(r.x + std::max(0, r.width), x0, tw);
    const int y1 = std::clamp(r.y + std::max(0, r.height), y0, th);
    rect = {x0, y0, x1 - x0, y1 - y0};
    // A border wider than the sprite would make the stretched parts negative.
    border.left = std::clamp(border.left, 0, rect.width);
    // Left is served first and right gets the rest: at width 10, borders 8 and 5 become 8 and 2.
    border.right = std::clamp(border.right, 0, rect.width - border.left);
    border.bottom = std::clamp(border.bottom, 0, rect.height);
    border.top = std::clamp(border.top, 0, rect.height - border.bottom);
}

SpritePtr Sprite::FromTexture(TexturePtr texture, std::string name, SpriteBorder border) {
    // Measured before the pointer is moved away below.
    PixelRect whole{0, 0, texture ? texture->Width() : 0, texture ? texture->Height() : 0};
    return std::make_shared<const Sprite>(std::move(texture), whole, std::move(name), 0.5f, 0.5f, border);
}

float Sprite::U0() const { return texture && texture->Width() ? float(rect.x) / texture->Width() : 0.f; }
float Sprite::V0() const { return texture && texture->Height() ? float(rect.y) / texture->Height() : 0.f; }
float Sprite::U1() const {
    return texture && texture->Width() ? float(rect.x + rect.width) / texture->Width() : 0.f;
}
float Sprite::V1() const {
    return texture && texture->Height() ? float(rect.y + rect.height) / texture->Height() : 0.f;
}

}  // namespace Engine
