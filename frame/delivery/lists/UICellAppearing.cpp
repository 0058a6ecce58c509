/*
 * UpdateAppearance is meant to be called repeatedly with the current camera; it starts the
 * entrance once the whole cell is in view. The visibleRect flag is what stops later calls from
 * starting it again, and Reset clears it and returns the cell to its hidden starting state. A cell
 * without a canvas group still moves but does not fade.
 */
#include "frame/delivery/lists/UICellAppearing.h"

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ValueTween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/UiTweens.h"

namespace Korvane::Delivery {

bool UICellAppearing::IsRectOnScreen(const Engine::RectTransform& r, const Engine::Camera& camera) {
    const float width = float(Engine::Screen::Width());
    const float height = float(Engine::Screen::Height());
    for (const auto& corner : r.WorldCorners()) {
        const auto p = camera.WorldToScreenPoint(corner);
        // The bounds are strict: a corner exactly on the screen's edge counts as outside, and a
        // rectangle larger than the screen never passes.
        if (!(p.x > 0 && p.x < width && p.y > 0 && p.y < height)) return false;
    }
    return true;
}

void UICellAppearing::Awake() {
    group = GetComponent<Engine::CanvasGroup>();
    rect = GetRectTransform();
    // Must be stored before Reset, which writes startPos back into the transform.
    startPos = GetTransform().LocalPosition();
    Reset();
}

void UICellAppearing::Reset() {
    visibleRect = false;
    // Running tweens are stopped first, or they would go on overwriting the alpha and position set
    // here.
    Engine::Tweens::KillTweensOf(&GetTransform());
    if (group) {
        Engine::Tweens::KillTweensOf(group);
        group->SetAlpha(0);
    }
    GetTransform().SetLocalPosition(startPos);
}

void UICellAppearing::UpdateAppearance(const Engine::Camera& camera) {
    if (!Object().ActiveSelf() || visibleRect || rect == nullptr) return;
    if (IsRectOnScreen(*rect, camera)) AnimateIn();
}

void UICellAppearing::Animate(float alphaTo, float fromY, float toY) {
    // Linked to the group it writes into and targeted at it, so Reset can stop it.
    if (group) Engine::UiTweens::Fade(*group, alphaTo, Seconds);
    auto& t = GetTransform();
    auto position = t.LocalPosition();
    // The tween is given only its end value, so the starting height is written beforehand.
    t.SetLocalPosition({position.x, fromY, position.z});
    Engine::Tweens::LocalMoveY(t, toY, Seconds);
}

void UICellAppearing::AnimateIn() {
    visibleRect = true;
    const float y = GetTransform().LocalPosition().y;
    // A cell resting at y 40 jumps to -60 and rises back to 40.
    Animate(1.0f, y - Rise, y);
}

void UICellAppearing::AnimateOut() {
    // Setting the flag here as well keeps UpdateAppearance from bringing a leaving cell back in.
    // The cell ends Rise units below its place until Reset restores it.
    visibleRect = true;
    const float y = GetTransform().LocalPosition().y;
    Animate(0.0f, y, y - Rise);
}

}  // namespace Korvane::Delivery
