#pragma once
#include "engine/media/Texture.h"

namespace Engine {

// What is on the screen now, as a picture (the window's frame; headless the offscreen one).
class IScreenCapture {
public:
    virtual ~IScreenCapture() = default;
    // The current frame drawn afresh and read back, RGBA; null when it cannot be read.
    virtual TexturePtr Capture() = 0;
};

}  // namespace Engine
