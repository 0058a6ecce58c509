#pragma once
#include "engine/media/Texture.h"
#include "engine/scene/Rect.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A texture drawn over the rectangle, tinted by the colour; uvRect picks the part of the texture in 0..1
// coordinates (x, y from the lower-left corner of the picture); moving it scrolls the picture, a size above
// 1 repeats it. With no texture it is a plain rectangle of the colour.
class RawImage final : public Graphic {
public:
    const TexturePtr& GetTexture() const { return texture; }
    void SetTexture(TexturePtr value);
    Engine::Rect UvRect() const { return uvRect; }
    void SetUvRect(Engine::Rect value);

    Vector2 PreferredSize() const override;
    void SetNativeSize() override;

private:
    TexturePtr texture;
    Engine::Rect uvRect{0, 0, 1, 1};
};

}  // namespace Engine
