/*
 * Translates palette entries into engine colours, with each channel given as a byte from 0 to 255.
 */
#include "frame/entity/ColorSheet.h"

namespace Korvane::Entity {

Engine::Color ColorSheet::GetColor(SheetColor color) {
    switch (color) {
        case SheetColor::white: return Engine::Color::FromBytes(255, 255, 255);
        case SheetColor::lightGreyBlue: return Engine::Color::FromBytes(161, 160, 203);
        case SheetColor::blueGrey: return Engine::Color::FromBytes(115, 114, 164);
        case SheetColor::twilight: return Engine::Color::FromBytes(82, 80, 150);
        case SheetColor::lightPerwinkle: return Engine::Color::FromBytes(215, 215, 237);
        case SheetColor::darkSlateBlue: return Engine::Color::FromBytes(42, 40, 115);
    }
    // Reached when no case matches. A new palette entry needs its own case above, or it comes out
    // white.
    return Engine::Color::White();
}

}  // namespace Korvane::Entity
