/*
 * Checks the arithmetic of transforms, layout rectangles, cameras and the screen against positions
 * worked out by hand. Objects are created directly in the rig's scene and read back at once,
 * without running a frame, so placement has to be up to date as soon as a setter returns. The
 * layout tests place children under a parent of known size and compare world rectangles and
 * offsets.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "tests/support/SceneRig.h"

using namespace Engine;

namespace {

// Rotations go through sine and cosine in floats, so a quarter turn does not land exactly on whole
// numbers.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}

class Geometry : public ::testing::Test, protected TestSupport::SceneRig {};

TEST_F(Geometry, WorldPlacementComposesParentPositionRotationAndScale) {
    auto& parent = GameObject::Create("Parent");
    parent.GetTransform().SetLocalPosition({10, 20, 1});
    parent.GetTransform().SetLocalRotation(90);
    parent.GetTransform().SetLocalScale({2, 2, 1});
    auto& child = parent.CreateChild("Child");
    child.GetTransform().SetLocalPosition({5, 0, 2});
    // Scale, then rotate, then move: (5, 0) doubles to (10, 0), a quarter turn makes it (0, 10),
    // and adding (10, 20) gives (10, 30). Depth is 2 * 1 + 1 = 3.
    ExpectNear(child.GetTransform().Position(), {10, 30, 3});
    EXPECT_FLOAT_EQ(child.GetTransform().Rotation(), 90);
    ExpectNear(child.GetTransform().InverseTransformPoint({10, 30, 3}), {0, 0, 0});
    child.GetTransform().SetPosition({0, 20, 1});
    // The way back: (0, 20) less (10, 20) is (-10, 0), turned back by 90 degrees it is (0, 10),
    // and halved (0, 5).
    ExpectNear(child.GetTransform().LocalPosition(), {0, 5, 0});
}

// Filled by position in the table below, so the order of the fields must not change.
struct RectCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect expectedWorld;      // inside a 200 x 100 parent whose lower-left corner is at (0, 0)
    Vector2 offsetMin, offsetMax;
};

TEST_F(Geometry, LayoutRectanglesFollowAnchorsPivotAndOffsets) {
    // Worked for "stretched with margins": the anchors span 200 x 100, the size delta makes that
    // 180 x 90, and the centre moves to (105, 50). The left edge is then 105 - 90 = 15 and the
    // bottom 50 - 45 = 5. The right edge at 195 lies 5 inside the parent, hence an upper offset of
    // -5.
    const RectCase cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {40, 20}, {80, 40, 40, 20}, {-20, -10}, {20, 10}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {15, 5, 180, 90}, {15, 5},
         {-5, -5}},
        {"top-left pinned", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 30}, {10, 60, 50, 30}, {10, -40}, {60, -10}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 25}, {0, 0, 200, 25}, {0, 0}, {0, 25}},
    };
    auto& parent = GameObject::Create("Parent", TransformKind::Rect);
    auto* pr = parent.GetRectTransform();
    // Puts the parent's lower-left corner at its own position, the origin; with a centred pivot it
    // would lie at (-100, -50) and shift the expected rectangles.
    pr->SetPivot({0, 0});
    pr->SetSizeDelta({200, 100});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& o = parent.CreateChild(c.name);
        auto* r = o.GetRectTransform();
        // Children of a layout object get a layout transform too; a null here ends the test before
        // the pointer is used.
        ASSERT_NE(r, nullptr);
        r->SetAnchors(c.anchorMin, c.anchorMax);
        r->SetPivot(c.pivot);
        r->SetAnchoredPosition(c.anchoredPosition);
        r->SetSizeDelta(c.sizeDelta);
        EXPECT_EQ(r->WorldRect(), c.expectedWorld);
        EXPECT_EQ(r->OffsetMin(), c.offsetMin);
        EXPECT_EQ(r->OffsetMax(), c.offsetMax);
        // Setting the offsets back reproduces the same rectangle.
        r->SetOffsetMin(c.offsetMin);
        r->SetOffsetMax(c.offsetMax);
        EXPECT_EQ(r->WorldRect(), c.expectedWorld);
    }
}

TEST_F(Geometry, OffsetsInsetAStretchedRectangleAndSizeFollowsTheParent) {
    auto& parent = GameObject::Create("Canvas", TransformKind::Rect);
    parent.GetRectTransform()->SetSizeDelta({1080, 1920});
    auto& content = parent.CreateChild("ViewContent");
    auto* r = content.GetRectTransform();
    r->Stretch();
    r->SetOffsetMin({0, 80});
    r->SetOffsetMax({0, -80});
    // 80 off the bottom and 80 off the top: 1920 - 160 = 1760. After the parent grows to 2000 the
    // same offsets give 1840.
    EXPECT_EQ(r->Size(), Vector2(1080, 1760));
    parent.GetRectTransform()->SetSizeDelta({1080, 2000});
    EXPECT_EQ(r->Size(), Vector2(1080, 1840));
    // The local position of a layout rectangle moves its anchored position (the slide transitions).
    r->SetLocalPosition({-1080, 0, 0});
    EXPECT_EQ(r->AnchoredPosition(), Vector2(-1080, 0));
    // Moving sideways shifts the offsets along with the rectangle and leaves the 80 at the bottom
    // as it was.
    EXPECT_EQ(r->OffsetMin(), Vector2(-1080, 80));
}

TEST_F(Geometry, WorldCornersAndHitTestsFollowRotationAndScale) {
    auto& o = GameObject::Create("Button", TransformKind::Rect);
    auto* r = o.GetRectTransform();
    r->SetSizeDelta({100, 50});
    r->SetLocalPosition({200, 300, 0});
    r->SetLocalScale({2, 2, 1});
    auto corners = r->WorldCorners();
    // The pivot is at the centre, so 100 x 50 doubled spans 100 to 300 across and 250 to 350 up.
    // Corner 0 is the lower left, corner 2 the upper right.
    ExpectNear(corners[0], {100, 250, 0});
    ExpectNear(corners[2], {300, 350, 0});
    EXPECT_TRUE(r->ContainsWorldPoint({295, 345}));
    EXPECT_FALSE(r->ContainsWorldPoint({305, 300}));
    // A quarter turn swaps the extents to 150 to 250 across and 200 to 400 up, so a point near the
    // old right edge now misses.
    r->SetLocalRotation(90);
    EXPECT_TRUE(r->ContainsWorldPoint({200, 395}));
    EXPECT_FALSE(r->ContainsWorldPoint({295, 300}));
}

TEST_F(Geometry, CamerasListEnabledOnesByDepth) {
    auto& a = GameObject::Create("A").AddComponent<Camera>();
    auto& b = GameObject::Create("B").AddComponent<Camera>();
    auto& c = GameObject::Create("C").AddComponent<Camera>();
    a.SetDepth(5);
    b.SetDepth(-1);
    c.SetEnabled(false);
    // Lowest depth first, whatever the order of creation.
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{&b, &a}));
    // A camera also drops out when its object is inactive, even though the component itself stays
    // enabled.
    b.Object().SetActive(false);
    c.SetEnabled(true);
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{&c, &a}));
    a.Object().Destroy();
    EXPECT_EQ(Camera::AllEnabled(), (std::vector<Camera*>{&c}));
}

TEST_F(Geometry, TheScreenSizeAndSafeAreaAreSettable) {
    Screen::SetSize(1080, 2340);
    EXPECT_EQ(Screen::SafeArea(), Rect(0, 0, 1080, 2340));
    // The version grows with a change, so code that remembers the last one can tell that the
    // layout is out of date.
    auto version = Screen::Version();
    Screen::SetSafeArea({0, 60, 1080, 2200});
    EXPECT_GT(Screen::Version(), version);
    EXPECT_EQ(Screen::SafeArea().y, 60);
    // The screen values are static and outlive the rig, so they are put back for the tests that
    // follow.
    Screen::Reset();
    EXPECT_EQ(Screen::Width(), 540);
}

}  // namespace
