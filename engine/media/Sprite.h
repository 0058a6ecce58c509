#pragma once
#include <memory>
#include <string>

#include "engine/media/Texture.h"

namespace Engine {

// A rectangle in a texture's pixels, origin at the top-left corner, y growing downwards.
struct PixelRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Widths in pixels of the fixed edges of a sliced sprite: corners keep their size, edges stretch one way,
// the centre stretches both ways. All zero means the sprite is drawn stretched as a whole.
struct SpriteBorder {
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;

    bool IsZero() const { return left == 0 && bottom == 0 && right == 0 && top == 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

// A picture to draw: a rectangle of a shared texture, with a pivot (0..1 from the left and from the bottom,
// 0.5/0.5 is the centre), an optional nine-slice border and a name (what a resource path or an asset list
// refers to). Immutable once built; share it as SpritePtr.
class Sprite {
public:
    // The rectangle is clipped to the texture; a null texture gives an empty sprite.
    Sprite(TexturePtr texture, PixelRect rect, std::string name = {}, float pivotX = 0.5f, float pivotY = 0.5f,
           SpriteBorder border = {});

    // The whole texture as one sprite.
    static std::shared_ptr<const Sprite> FromTexture(TexturePtr texture, std::string name = {},
                                                     SpriteBorder border = {});

    const TexturePtr& GetTexture() const { return texture; }
    const PixelRect& Rect() const { return rect; }
    int Width() const { return rect.width; }
    int Height() const { return rect.height; }
    float PivotX() const { return pivotX; }
    float PivotY() const { return pivotY; }
    const SpriteBorder& Border() const { return border; }
    bool IsSliced() const { return !border.IsZero(); }
    const std::string& Name() const { return name; }

    // Texture coordinates (0..1, v from the top) of the rectangle, for a renderer.
    float U0() const;
    float V0() const;
    float U1() const;
    float V1() const;

private:
    TexturePtr texture;
    PixelRect rect;
    std::string name;
    float pivotX;
    float pivotY;
    SpriteBorder border;
};

using SpritePtr = std::shared_ptr<const Sprite>;

}  // namespace Engine
