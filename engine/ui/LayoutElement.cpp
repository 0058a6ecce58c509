/*
 * Stores the overrides and, after each set, marks the layout controllers on this object and its
 * direct parent, so that an enclosing group measures again.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

// The element is no LayoutController and has no dirty flag of its own; without a RectTransform
// nothing is marked.
void LayoutElement::Changed() {
    if (auto* rect = GetRectTransform()) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

void LayoutElement::SetIgnoreLayout(bool value) {
    ignoreLayout = value;
    Changed();
}

void LayoutElement::SetMin(float width, float height) {
    minWidth = width;
    minHeight = height;
    Changed();
}

void LayoutElement::SetPreferred(float width, float height) {
    preferredWidth = width;
    preferredHeight = height;
    Changed();
}

void LayoutElement::SetFlexible(float width, float height) {
    flexibleWidth = width;
    flexibleHeight = height;
    Changed();
}

}  // namespace Engine
