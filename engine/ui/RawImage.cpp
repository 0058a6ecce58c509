/*
 * Holds a texture and the part of it to show, and marks itself for redraw only when a setter
 * really changes one of them.
 */
#include "engine/ui/RawImage.h"

#include "engine/scene/RectTransform.h"

namespace Engine {

void RawImage::SetTexture(TexturePtr value) {
    if (texture == value) return;
    texture = std::move(value);
    MarkForRedraw();
}

void RawImage::SetUvRect(Engine::Rect value) {
    if (uvRect == value) return;
    uvRect = value;
    MarkForRedraw();
}

Vector2 RawImage::PreferredSize() const {
    if (!texture) return {};
    // A 200 by 100 texture with a uvRect 0.5 wide gives 100 by 100.
    return {static_cast<float>(texture->Width()) * uvRect.width, static_cast<float>(texture->Height()) * uvRect.height};
}

void RawImage::SetNativeSize() {
    auto* rect = GetRectTransform();
    if (!rect || !texture) return;
    rect->SetSize(PreferredSize());
}

}  // namespace Engine
