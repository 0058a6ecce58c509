#pragma once
#include <vector>

namespace Engine {

// A point of a curve with the slopes of the curve arriving at it and leaving it.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// A curve through keyframes: cubic Hermite between neighbours (an infinite tangent holds the left value
// until the next key); before the first key and after the last the end values hold. An empty curve is 0.
// Used as an ease (time and value 0..1) and for values over progress.
class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);

    float Evaluate(float time) const;
    const std::vector<Keyframe>& Keys() const { return keys; }
    void AddKey(Keyframe key);
    bool Empty() const { return keys.empty(); }

private:
    std::vector<Keyframe> keys;  // ascending time
};

}  // namespace Engine
