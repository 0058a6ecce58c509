#pragma once
#include "engine/scene/Vector2.h"

namespace Engine {

class LayoutController;
class RectTransform;

// Rebuilds dirty layout controllers: every frame after the scene's late step and before drawing (registered
// on the current main loop at the first change), or at once for one rectangle and everything under it.
class LayoutRebuilder {
public:
    static void MarkLayoutForRebuild(RectTransform& rect);
    static void ForceRebuildLayoutImmediate(RectTransform& rect);
    static void RebuildDirty();
    static size_t DirtyCount();

    // Layout sizes of a rectangle: a layout element's setting when it has one, else its layout group's
    // need, else the largest natural size of its graphics; -1 entries of a layout element mean unset.
    static Vector2 PreferredSize(const RectTransform& rect);
    static Vector2 MinSize(const RectTransform& rect);
    static Vector2 FlexibleSize(const RectTransform& rect);

private:
    friend class LayoutController;
    static void Add(LayoutController& controller);
    static void Remove(LayoutController& controller);
};

}  // namespace Engine
