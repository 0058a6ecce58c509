/*
 * Sinks a button's face and its content by separate amounts on press, recolours both images, and
 * reverses this on release. What was moved is remembered in moved and movedFace, and the watches
 * keep the release from touching a rectangle destroyed meanwhile.
 */
#include "frame/delivery/buttons/SimulateButtonSpriteSwap.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"

namespace Korvane::Delivery {

void SimulateButtonSpriteSwap::Awake() {
    if (normalTransform) normalImage = normalTransform->GetComponent<Engine::Image>();
    if (pressedTransfrom) pressedImage = pressedTransfrom->GetComponent<Engine::Image>();
}

// While more than one touch is counted, a pointer-up leaves the content down.
bool SimulateButtonSpriteSwap::ReleaseAllowed() const { return Engine::PointerInput::TouchCount() <= 1; }

void SimulateButtonSpriteSwap::PressDown() {
    moved.clear();
    for (auto& m : ActiveDescendants()) {
        // The face sinks by its own amount below and the shadow stays put: at the defaults,
        // content beside the face moves 15 and the face 7.
        if (m.rect == normalTransform || m.rect == pressedTransfrom) continue;
        m.rect->SetLocalPosition(m.rect->LocalPosition() + Engine::Vector3(0, -downAmount, 0));
        moved.push_back(m);
    }
    movedFace = normalTransform != nullptr;
    if (movedFace) {
        faceAlive = normalTransform->Watch();
        normalTransform->SetLocalPosition(normalTransform->LocalPosition() + Engine::Vector3(0, -downAmountPressed, 0));
    }
    if (normalImage) normalImage->SetColor(pressedColor);
    if (pressedImage) pressedImage->SetColor(pressedShadowColor);
}

void SimulateButtonSpriteSwap::Release() {
    for (auto& m : moved) {
        if (m.alive.Alive()) m.rect->SetLocalPosition(m.rect->LocalPosition() + Engine::Vector3(0, downAmount, 0));
    }
    moved.clear();
    if (movedFace && faceAlive.Alive()) {
        normalTransform->SetLocalPosition(normalTransform->LocalPosition() + Engine::Vector3(0, downAmountPressed, 0));
    }
    movedFace = false;
    if (normalImage) normalImage->SetColor(normalColor);
    // The shadow rests in pressedColor; pressedShadowColor is for the held state.
    if (pressedImage) pressedImage->SetColor(pressedColor);
}

}  // namespace Korvane::Delivery
