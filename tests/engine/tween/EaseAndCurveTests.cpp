/*
 * Checks the easing functions and keyframe curves as plain functions of time, without a scene or a
 * loop. For eases it covers the exact end points, input outside 0 to 1, a few known values and the
 * overshoot of some shapes; for curves, interpolation, clamping and key order.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

using namespace Engine;

namespace {

TEST(Eases, EveryEaseStartsAtZeroAndEndsExactlyAtOne) {
    // Walks the enum by number, so the values have to be contiguous, and an ease added after
    // InOutBounce would not be covered.
    for (int i = static_cast<int>(Ease::Unset); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        auto e = static_cast<Ease>(i);
        SCOPED_TRACE(EaseName(e));
        // Compared exactly on purpose: an exponential ease by its formula starts at 2^-10, about
        // 0.001, so the end points need handling of their own for a tween to land on its target.
        EXPECT_EQ(EvaluateEase(e, 0), 0);
        EXPECT_EQ(EvaluateEase(e, 1), 1);
        EXPECT_EQ(EvaluateEase(e, -1), 0);
        EXPECT_EQ(EvaluateEase(e, 2), 1);
        EXPECT_TRUE(std::isfinite(EvaluateEase(e, 0.37f)));
    }
}

TEST(Eases, ShapesMatchTheirFamilies) {
    struct Case {
        Ease ease;
        float t;
        float expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::OutSine, 0.5f, std::sin(3.14159265f / 4)},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::OutExpo, 0.5f, 1 - std::pow(2.0f, -5.0f)},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
        {Ease::OutBounce, 1 / 2.75f, 1},
    };
    // Out forms mirror In forms: InQuad gives 0.5 * 0.5 = 0.25 and OutQuad 1 - 0.25 = 0.75.
    // OutBounce first touches 1 at 1 / 2.75.
    for (const auto& c : cases) {
        SCOPED_TRACE(EaseName(c.ease));
        EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4);
    }
    // Back overshoots its end before settling; elastic swings past it; their In forms dip below 0.
    float highest = 0;
    for (float t = 0; t < 1; t += 0.01f) highest = std::max(highest, EvaluateEase(Ease::OutBack, t));
    EXPECT_GT(highest, 1.05f);
    float elasticHigh = 0;
    for (float t = 0; t < 1; t += 0.01f) elasticHigh = std::max(elasticHigh, EvaluateEase(Ease::OutElastic, t));
    EXPECT_GT(elasticHigh, 1.1f);
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0);
    EXPECT_LT(EvaluateEase(Ease::InElastic, 0.9f, {1.70158f, 1, 0.3f}), 0);
}

TEST(Curves, HermiteSegmentsFollowTheirTangentsAndClampOutside) {
    auto line = AnimationCurve::Linear(0, 0, 2, 4);
    EXPECT_FLOAT_EQ(line.Evaluate(1), 2);
    // Outside its keys a curve holds the nearest key's value instead of extending the line.
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(3), 4);
    auto smooth = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(smooth.Evaluate(0.5f), 0.5f);
    // With flat tangents the segment is 3t^2 - 2t^3, so 0.1 gives 0.03 - 0.002 = 0.028.
    EXPECT_LT(smooth.Evaluate(0.1f), 0.1f);  // flat start
    // An infinite outgoing tangent makes a step: the value 1 holds until the next key is reached.
    AnimationCurve stepped({{0, 1, 0, INFINITY}, {1, 5, 0, 0}});
    EXPECT_FLOAT_EQ(stepped.Evaluate(0.99f), 1);
    // A curve without keys evaluates to 0.
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
    AnimationCurve added;
    added.AddKey({1, 10, 0, 0});
    added.AddKey({0, 0, 0, 0});
    // Keys are kept sorted by time whatever the order in which they are added.
    EXPECT_FLOAT_EQ(added.Keys().front().time, 0);
}

}  // namespace
