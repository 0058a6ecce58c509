/*
 * Gives one text the font size of another, writing only when the sizes differ.
 */
#include "frame/delivery/layout/CopyFontSizeFromOtherText.h"

#include "engine/ui/Text.h"

namespace Korvane::Delivery {

void CopyFontSizeFromOtherText::Copy() {
    if (fromText && toText && toText->FontSize() != fromText->FontSize()) toText->SetFontSize(fromText->FontSize());
}

}  // namespace Korvane::Delivery
