/*
 * Keeps the list of woken canvases and sizes a root canvas to the screen. Attaching makes a root
 * canvas the driver of its own rectangle, whose DriveRect then computes the placement from the
 * screen and the scale factor. Destruction takes the canvas off the list and releases the
 * rectangle.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/TaggedLog.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {

constexpr Engine::TaggedLog ClassLog{"Canvas"};

std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> canvases;
    return canvases;
}
uint64_t nextSequence = 1;
}  // namespace

Canvas::~Canvas() {
    // Repeats the work of OnDestroy; both steps do nothing if it was already done.
    std::erase(Registry(), this);
    // The transform goes after its object's other components, so it is still there.
    if (auto* rect = GetRectTransform(); rect && rect->GetDriver() == this) rect->SetDriver(nullptr);
}

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

void Canvas::OnAttached() {
    auto* rect = GetRectTransform();
    if (!rect) {
        ClassLog.Error(Name() + " needs a layout rectangle (create it with TransformKind::Rect)");
        return;
    }
    // A nested canvas keeps its own layout.
    if (IsRootCanvas()) rect->SetDriver(this);
}

void Canvas::Awake() {
    sequence = nextSequence++;
    Registry().push_back(this);
}

void Canvas::OnEnable() { MarkAllForRedraw(); }

void Canvas::OnDisable() { MarkAllForRedraw(); }

void Canvas::OnDestroy() {
    std::erase(Registry(), this);
    if (auto* rect = GetRectTransform(); rect && rect->GetDriver() == this) rect->SetDriver(nullptr);
}

Camera* Canvas::GetCamera() const {
    if (worldCamera) return worldCamera;
    return Object().GetComponentInParent<Camera>(true);
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent, so the canvas does not find itself.
    for (GameObject* o = Object().Parent(); o; o = o->Parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    float f = scaler && scaler->Enabled() ? scaler->ScaleFactor() : 1.0f;
    // Never zero or negative, since DriveRect divides by it.
    return f > 0 ? f : 1.0f;
}

void Canvas::MarkAllForRedraw() {
    for (Graphic* g : Object().GetComponentsInChildren<Graphic>(true)) g->MarkForRedraw();
}

void Canvas::DriveRect(RectTransform& rect) {
    float scale = ScaleFactor();
    // Skips the work while screen and scale are unchanged. The stored scale starts at 0, which
    // ScaleFactor never returns, so the first call always gets through.
    if (drivenScreenVersion == Screen::Version() && drivenScale == scale) return;
    drivenScreenVersion = Screen::Version();
    drivenScale = scale;
    float w = static_cast<float>(Screen::Width());
    float h = static_cast<float>(Screen::Height());
    // The canvas covers the screen whatever its parent's placement: its centre at the screen's centre.
    Vector3 centre{w / 2, h / 2, 0};
    Vector3 local = centre;
    Vector3 parentScale{1, 1, 1};
    if (Transform* parent = rect.Parent()) {
        local = parent->InverseTransformPoint(centre);
        parentScale = parent->LossyScale();
    }
    // A parent axis scaled to zero cannot be undone, so the scale is then used as it is.
    auto div = [](float a, float b) { return b != 0 ? a / b : a; };
    // Dividing by the parent's scale cancels it. On a 1080x1920 screen with scale 2 the size is
    // 540x960 units; under a parent scaled 0.5 the local scale becomes 4, which lands on 1080x1920
    // pixels again.
    rect.SetDriven({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, local.XY(), {w / scale, h / scale},
                   {div(scale, parentScale.x), div(scale, parentScale.y), 1});
}

}  // namespace Engine
