/*
 * Gives the aspect fitter the texture's width divided by its height, so a 200 by 100 picture
 * yields 2.0. It has to be called again after each change of texture.
 */
#include "frame/delivery/layout/UIAvatarFitter.h"

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/RawImage.h"

namespace Korvane::Delivery {

void UIAvatarFitter::Fit() {
    auto* picture = GetComponent<Engine::RawImage>();
    auto* fitter = GetComponent<Engine::AspectRatioFitter>();
    if (picture == nullptr || fitter == nullptr || !picture->GetTexture()) return;
    const auto& texture = *picture->GetTexture();
    // Guards the division below; the fitter keeps its earlier ratio.
    if (texture.Height() <= 0) return;
    fitter->SetAspectRatio(float(texture.Width()) / float(texture.Height()));
}

}  // namespace Korvane::Delivery
