#pragma once
#include "engine/media/Sprite.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A sprite drawn over the rectangle, tinted by the colour. Simple stretches it (keeping its aspect when
// asked); Sliced keeps the sprite's border edges at their pixel size (in canvas units); Filled shows only a
// part, fillAmount (0..1), growing from the fill origin: horizontally from the left (origin 0) or right (1),
// vertically from the bottom (0) or top (1), or radially round the centre from the top, clockwise when set.
// With no sprite it is a plain rectangle of the colour.
class Image : public Graphic {
public:
    enum class Type { Simple, Sliced, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial360 };

    const SpritePtr& GetSprite() const { return sprite; }
    void SetSprite(SpritePtr value);
    Type GetType() const { return type; }
    void SetType(Type value);
    FillMethod GetFillMethod() const { return fillMethod; }
    void SetFillMethod(FillMethod value);
    int FillOrigin() const { return fillOrigin; }
    void SetFillOrigin(int value);
    float FillAmount() const { return fillAmount; }
    void SetFillAmount(float value);  // clamped to 0..1
    bool FillClockwise() const { return fillClockwise; }
    void SetFillClockwise(bool value);
    bool PreserveAspect() const { return preserveAspect; }
    void SetPreserveAspect(bool value);

    Vector2 PreferredSize() const override;
    void SetNativeSize() override;

private:
    SpritePtr sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;
};

}  // namespace Engine
