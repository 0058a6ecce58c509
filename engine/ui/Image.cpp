/*
 * Stores how a sprite is drawn and marks the graphic for redraw when a setting changes. Setting an
 * equal value returns early, which spares the renderer a new version.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

void Image::SetSprite(SpritePtr value) {
    if (sprite == value) return;
    sprite = std::move(value);
    MarkForRedraw();
    // The preferred size comes from the sprite, so a new one may also move its neighbours in a
    // layout; the other setters change only the drawing.
    if (auto* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void Image::SetType(Type value) {
    if (type == value) return;
    type = value;
    MarkForRedraw();
}

void Image::SetFillMethod(FillMethod value) {
    if (fillMethod == value) return;
    fillMethod = value;
    MarkForRedraw();
}

void Image::SetFillOrigin(int value) {
    if (fillOrigin == value) return;
    fillOrigin = value;
    MarkForRedraw();
}

void Image::SetFillAmount(float value) {
    // Clamped before the comparison, so 1.5 on an already full image causes no redraw.
    value = std::clamp(value, 0.0f, 1.0f);
    if (fillAmount == value) return;
    fillAmount = value;
    MarkForRedraw();
}

void Image::SetFillClockwise(bool value) {
    if (fillClockwise == value) return;
    fillClockwise = value;
    MarkForRedraw();
}

void Image::SetPreserveAspect(bool value) {
    if (preserveAspect == value) return;
    preserveAspect = value;
    MarkForRedraw();
}

Vector2 Image::PreferredSize() const {
    if (!sprite) return {};
    return {static_cast<float>(sprite->Width()), static_cast<float>(sprite->Height())};
}

void Image::SetNativeSize() {
    auto* rect = GetRectTransform();
    // Without a sprite the rectangle keeps its size instead of shrinking to zero.
    if (!rect || !sprite) return;
    rect->SetSize(PreferredSize());
}

}  // namespace Engine
