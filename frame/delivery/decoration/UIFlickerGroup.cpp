/*
 * Passes play and stop on to a list of flickering components, skipping null entries. Awake fills
 * the list before any autoplay, replacing entries set beforehand when it searches.
 */
#include "frame/delivery/decoration/UIFlickerGroup.h"

#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {

void UIFlickerGroup::Awake() {
    if (autoFindInChildren) flickers = Object().GetComponentsInChildren<Views::IFlickering>();
    if (AutoPlay) PlayAll();
}

void UIFlickerGroup::PlayAll() {
    for (auto* f : flickers) {
        if (f) f->Play();
    }
}

void UIFlickerGroup::StopAll() {
    for (auto* f : flickers) {
        if (f) f->Stop();
    }
}

}  // namespace Korvane::Delivery
