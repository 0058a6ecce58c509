/*
 * Keeps a controller in LayoutRebuilder's queue at most once, its dirty flag mirroring its place
 * there.
 */
#include "engine/ui/LayoutController.h"

#include "engine/ui/LayoutRebuilder.h"

namespace Engine {

LayoutController::~LayoutController() {
    // The queue holds raw pointers, so a dirty controller must leave it before its memory goes.
    if (dirty) LayoutRebuilder::Remove(*this);
}

void LayoutController::MarkDirty() {
    if (rebuilding || dirty) return;
    dirty = true;
    LayoutRebuilder::Add(*this);
}

void LayoutController::OnDisable() {
    if (dirty) {
        dirty = false;
        LayoutRebuilder::Remove(*this);
    }
}

void LayoutController::OnDestroy() { OnDisable(); }

void LayoutController::OnRectTransformDimensionsChange() { MarkDirty(); }

void LayoutController::OnChildRectTransformDimensionsChange() { MarkDirty(); }

}  // namespace Engine
