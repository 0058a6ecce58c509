#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/UiRoles.h"

namespace Engine {

class Camera;
class CanvasScaler;

// The root of a drawn UI tree. A root canvas covers the screen: it drives its own rectangle to the screen's
// size divided by its scale factor (from a CanvasScaler on the same object, else 1), scaled back up, so its
// children are laid out in canvas units and land in screen pixels. It is drawn by its camera (the one set,
// else the nearest camera on its object or its parents); a canvas without a camera is drawn over every
// camera. Within a camera, canvases draw by ascending sorting order, then in hierarchy order.
// A disabled canvas draws nothing and takes no input. A canvas under another canvas draws as part of it.
class Canvas final : public Component, public RectTransform::Driver {
public:
    ~Canvas() override;
    uint32_t RoleFlags() const override { return UiRoles::Canvas; }
    // Every canvas that has woken and is not destroyed, in creation order.
    static const std::vector<Canvas*>& All();

    int SortingOrder() const { return sortingOrder; }
    void SetSortingOrder(int value) { sortingOrder = value; }
    void SetWorldCamera(Camera* camera) { worldCamera = camera; }
    // The explicit camera or the nearest one up the hierarchy; none for an overlay canvas.
    Camera* GetCamera() const;
    bool IsRootCanvas() const;
    float ScaleFactor() const;

    // Marks every graphic under the canvas for a full redraw.
    void MarkAllForRedraw();
    uint64_t CreationSequence() const { return sequence; }

    void DriveRect(RectTransform& rect) override;

protected:
    void OnAttached() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    int sortingOrder = 0;
    Camera* worldCamera = nullptr;
    uint64_t sequence = 0;
    uint64_t drivenScreenVersion = 0;
    float drivenScale = 0;
};

}  // namespace Engine
