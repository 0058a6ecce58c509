#pragma once
#include <vector>

#include "engine/scene/Rect.h"

namespace Engine {

class Camera;
class Canvas;
class Graphic;

// One graphic to draw, in drawing order, with what its surroundings add: the combined alpha of its canvas
// groups and the clip rectangle (screen pixels, y up) of the masks above it.
struct UiDrawItem {
    const Graphic* graphic = nullptr;
    const Canvas* canvas = nullptr;
    float groupAlpha = 1;
    bool clipped = false;
    Rect clip;
};

// The order in which the UI is drawn, the same order in which touches are tested (reversed): cameras by
// depth; under each camera its enabled root canvases by sorting order, then creation order; then canvases
// without a camera. Inside a canvas, graphics in hierarchy order (parents before children, children in
// sibling order); only graphics that are enabled on active objects, in enabled canvases.
class UiDrawList {
public:
    // The graphics of the canvases drawn by one camera (none: the overlay canvases), appended to out.
    static void Collect(const Camera* camera, std::vector<UiDrawItem>& out);
    // The root canvases of one camera (none: overlay), in drawing order.
    static void CanvasesOf(const Camera* camera, std::vector<Canvas*>& out);
    // Every item of every camera and the overlay, in drawing order.
    static void CollectAll(std::vector<UiDrawItem>& out);
};

}  // namespace Engine
