/*
 * Applies a palette colour to whichever graphics sit on the same object, looking them up again at
 * each call.
 */
#include "frame/entity/ColorSetter.h"

#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/entity/ColorSheet.h"

namespace Korvane::Entity {

void ColorSetter::UpdateColor(SheetColor value) {
    // Stored before painting because Start repaints from this field, so a colour set before Start
    // is kept.
    color = value;
    auto paint = ColorSheet::GetColor(value);
    if (auto* image = GetComponent<Engine::Image>()) image->SetColor(paint);
    if (auto* text = GetComponent<Engine::Text>()) text->SetColor(paint);
    if (auto* raw = GetComponent<Engine::RawImage>()) raw->SetColor(paint);
}

}  // namespace Korvane::Entity
