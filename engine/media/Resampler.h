#pragma once
#include "engine/media/Texture.h"

namespace Engine {

enum class ResampleFilter {
    Bilinear,  // smooth enlarging; for shrinking by more than half it skips pixels
    Box,       // the average of every source pixel under a target pixel: clean shrinking of photos
    Auto,      // Box on an axis that shrinks, Bilinear on one that grows
};

// Rescaling of pictures (photos to upload, avatars). Colours are averaged weighted by their alpha, so a
// transparent pixel's hidden colour never bleeds into its neighbours.
class Resampler {
public:
    // A new texture of exactly width x height (nothing for an empty source or a size below 1).
    static TexturePtr Resize(const Texture& source, int width, int height,
                             ResampleFilter filter = ResampleFilter::Auto);
    // Both sides times factor, rounded, at least 1 pixel.
    static TexturePtr Scale(const Texture& source, double factor, ResampleFilter filter = ResampleFilter::Auto);
};

}  // namespace Engine
