/*
 * Feeds one frame's step to the scaled and unscaled times; a negative step counts as zero, yet the
 * frame is counted.
 */
#include "engine/core/Time.h"

namespace Engine {

void Time::Advance(double deltaSeconds) {
    if (deltaSeconds < 0) deltaSeconds = 0;
    unscaledDelta = deltaSeconds;
    deltaTime = deltaSeconds * timeScale;
    unscaledTime += deltaSeconds;
    realTime += deltaSeconds;
    gameTime += deltaTime;
    ++frameCount;
}

}  // namespace Engine
