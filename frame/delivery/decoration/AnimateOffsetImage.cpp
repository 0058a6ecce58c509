/*
 * Shifts the raw image's UV rectangle by speed times the frame's time: at speed.x 0.5, a 0.02 s
 * frame adds 0.01 to x.
 */
#include "frame/delivery/decoration/AnimateOffsetImage.h"

#include "engine/ui/RawImage.h"
#include "frame/delivery/WidgetClock.h"

namespace Korvane::Delivery {

void AnimateOffsetImage::Awake() { image = GetComponent<Engine::RawImage>(); }

void AnimateOffsetImage::Update() {
    if (image == nullptr) return;
    auto uv = image->UvRect();
    const float dt = float(WidgetClock::DeltaTime());
    uv.x += speed.x * dt;
    uv.y += speed.y * dt;
    image->SetUvRect(uv);
}

}  // namespace Korvane::Delivery
