/*
 * Puts the two strings into the row's labels, skipping a label that is not assigned.
 */
#include "frame/delivery/lists/UIScrollableVerticalCell.h"

#include "engine/ui/Text.h"

namespace Korvane::Delivery {

void UIScrollableVerticalCell::Set(const std::string& name, const std::string& value) {
    if (nameText) nameText->SetText(name);
    if (valueText) valueText->SetText(value);
}

}  // namespace Korvane::Delivery
