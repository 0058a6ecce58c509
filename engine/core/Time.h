#pragma once
#include <cstdint>

namespace Engine {

// Frame time: scaled game time (stands still at time scale 0, e.g. while the app has lost focus), unscaled
// time, real time since start and the frame count.
class Time {
public:
    void Advance(double deltaSeconds);

    double GameTime() const { return gameTime; }
    double DeltaTime() const { return deltaTime; }
    double UnscaledTime() const { return unscaledTime; }
    double UnscaledDeltaTime() const { return unscaledDelta; }
    double RealtimeSinceStartup() const { return realTime; }
    int64_t FrameCount() const { return frameCount; }

    double TimeScale() const { return timeScale; }
    void SetTimeScale(double scale) { timeScale = scale < 0 ? 0 : scale; }

    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int fps) { targetFrameRate = fps > 0 ? fps : 60; }

private:
    double gameTime = 0;
    double deltaTime = 0;
    double unscaledTime = 0;
    double unscaledDelta = 0;
    double realTime = 0;
    int64_t frameCount = 0;
    double timeScale = 1;
    int targetFrameRate = 60;
};

}  // namespace Engine
