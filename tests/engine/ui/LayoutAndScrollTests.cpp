/*
 * Checks the sizes and places that layout groups, fitters and scroll views give to rectangles on a
 * canvas. The layout tests build a small tree, have it rebuilt by running a frame or at once
 * through LayoutRebuilder, and compare the result with hand-worked numbers. The scrolling tests
 * move a ScrollRect by its normalised position or with a simulated pointer and read the content's
 * anchored position. Y grows upwards, so a vertical stack runs towards lower y, and scrolling down
 * raises the content.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <vector>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/SceneUiTestFixture.h"

using namespace Engine;

namespace {

class Layouts : public TestSupport::SceneUiTest {
protected:
    Layouts() { view = MakeView("View"); }
    // Fixes the size only; where the child ends up is left to the parent's layout group.
    GameObject& Row(GameObject& parent, const char* name, Vector2 size) {
        auto& o = parent.CreateChild(name, TransformKind::Rect);
        o.GetRectTransform()->SetSizeDelta(size);
        return o;
    }
    View view;
};

TEST_F(Layouts, AVerticalGroupStacksChildrenInsideItsPaddingWithSpacing) {
    auto& list = AddBox(view.CanvasObject(), "List", {270, 480}, {300, 500});
    auto& group = list.AddComponent<VerticalLayoutGroup>();
    // The order is left, right, top, bottom: A starts 10 in from the left edge at 120 + 10 = 130,
    // and 20 below the top, so its lower edge is 730 - 20 - 50 = 660.
    group.SetPadding({10, 10, 20, 30});
    group.SetSpacing(5);
    auto& a = Row(list, "A", {100, 50});
    auto& b = Row(list, "B", {120, 70});
    auto& hidden = Row(list, "Hidden", {100, 100});
    hidden.SetActive(false);
    auto& c = Row(list, "C", {80, 40});
    // C opts out of the layout and Hidden is inactive, so only A and B count towards the stack and
    // the preferred size.
    c.AddComponent<LayoutElement>().SetIgnoreLayout(true);
    loop.Frames(1);  // rebuilt before the frame is drawn
    // The list's top-left corner is at (120, 730) on screen.
    EXPECT_EQ(a.GetRectTransform()->WorldRect(), Rect(130, 660, 100, 50));
    // Below A's lower edge at 660 come the spacing of 5 and B's height of 70: 660 - 5 - 70 = 585.
    EXPECT_EQ(b.GetRectTransform()->WorldRect(), Rect(130, 585, 120, 70));
    // Width is the widest child plus both sides, 120 + 10 + 10. Height is 50 + 5 + 70 plus the
    // paddings 20 and 30.
    EXPECT_EQ(group.PreferredSize(), Vector2(140, 175));
    // Moving the padding (a press effect) moves every child.
    auto padding = group.Padding();
    padding.top -= 15;
    group.SetPadding(padding);
    // Rebuilds without waiting for a frame, so the new place can be read right away. The top
    // padding fell from 20 to 5, which lifts A by 15.
    LayoutRebuilder::ForceRebuildLayoutImmediate(*list.GetRectTransform());
    EXPECT_EQ(a.GetRectTransform()->WorldRect(), Rect(130, 675, 100, 50));
    // A child activated later joins the stack.
    hidden.SetActive(true);
    loop.Frames(1);
    // The stack follows the order of creation, not of activation, so Hidden takes its place
    // directly under B.
    EXPECT_EQ(hidden.GetRectTransform()->WorldRect().y, 675 - 5 - 70 - 5 - 100);
}

TEST_F(Layouts, AHorizontalGroupWithChildControlSharesTheRowAndAlignsCentred) {
    auto& bar = AddBox(view.CanvasObject(), "Bar", {270, 100}, {400, 100});
    auto& group = bar.AddComponent<HorizontalLayoutGroup>();
    // The group now sets the children's sizes from their LayoutElements, which is why the rows can
    // start at 0 x 0. The extra room is shared in width only; the heights stay at the preferred 40
    // and 60, both centred on y 100.
    group.SetChildControl(true, true);
    group.SetChildForceExpand(true, false);
    group.SetChildAlignment(TextAnchor::MiddleCenter);
    group.SetSpacing(10);
    auto& a = Row(bar, "A", {0, 0});
    a.AddComponent<LayoutElement>().SetPreferred(100, 40);
    auto& b = Row(bar, "B", {0, 0});
    b.AddComponent<LayoutElement>().SetPreferred(50, 60);
    LayoutRebuilder::ForceRebuildLayoutImmediate(*bar.GetRectTransform());
    // 400 wide: 100 + 50 + 10 spacing leaves 240, shared equally.
    EXPECT_EQ(a.GetRectTransform()->Size(), Vector2(220, 40));
    EXPECT_EQ(b.GetRectTransform()->Size(), Vector2(170, 60));
    // The bar spans x 70 to 470. A takes 100 + 120 = 220 from the left edge, and B follows after
    // the spacing at 70 + 220 + 10 = 300.
    EXPECT_EQ(a.GetRectTransform()->WorldRect(), Rect(70, 80, 220, 40));
    EXPECT_EQ(b.GetRectTransform()->WorldRect(), Rect(300, 70, 170, 60));
}

TEST_F(Layouts, AContentSizeFitterGrowsWithItsRows) {
    auto& content = AddBox(view.CanvasObject(), "Content", {270, 480}, {300, 10});
    auto& group = content.AddComponent<VerticalLayoutGroup>();
    group.SetSpacing(10);
    content.AddComponent<ContentSizeFitter>().SetFit(ContentSizeFitter::Fit::Unconstrained,
                                                       ContentSizeFitter::Fit::PreferredSize);
    for (int i = 0; i < 3; ++i) Row(content, "Row", {300, 100});
    loop.Frames(1);
    // Three rows and two gaps make 3 * 100 + 2 * 10 = 320, and a fourth row makes 430. The width
    // is unconstrained and keeps its 300.
    EXPECT_EQ(content.GetRectTransform()->Size(), Vector2(300, 320));
    Row(content, "Row", {300, 100});
    loop.Frames(1);
    EXPECT_EQ(content.GetRectTransform()->Size(), Vector2(300, 430));
}

TEST_F(Layouts, AnAspectFitterKeepsTheRatio) {
    // The ratio is width over height. From 200 x 160, a ratio of 2 gives 200 / 2 = 100 high or 160
    // * 2 = 320 wide. In the 400 x 300 parent, a ratio of 0.5 fits at 150 x 300, limited by the
    // height, and envelops at 400 x 800, where the width must be covered.
    struct Case {
        AspectRatioFitter::Mode mode;
        float ratio;
        Vector2 expected;
    } cases[] = {
        {AspectRatioFitter::Mode::WidthControlsHeight, 2, {200, 100}},
        {AspectRatioFitter::Mode::HeightControlsWidth, 2, {320, 160}},
        {AspectRatioFitter::Mode::FitInParent, 0.5f, {150, 300}},
        {AspectRatioFitter::Mode::EnvelopeParent, 0.5f, {400, 800}},
    };
    auto& frame = AddBox(view.CanvasObject(), "Frame", {270, 480}, {400, 300});
    for (const auto& c : cases) {
        auto& avatar = AddBox(frame, "Avatar", {0, 0}, {200, 160});
        auto& fitter = avatar.AddComponent<AspectRatioFitter>();
        fitter.SetAspectMode(c.mode);
        fitter.SetAspectRatio(c.ratio);
        loop.Frames(1);
        EXPECT_EQ(avatar.GetRectTransform()->Size(), c.expected);
        avatar.Destroy();
    }
}

// The layout pump belongs to each loop: a loop made where an ended one lived (as the next test's fixture often
// is) still rebuilds its layouts every frame.
TEST(LayoutPump, ALoopMadeAtAnEndedLoopsAddressStillRebuildsLayouts) {
    // The scene manager is built from the loop, so the loop has to be declared first; it is then
    // also destroyed last.
    struct Rig {
        TestSupport::TestLoop loop;
        SceneManager scenes{loop.Loop()};
    };
    alignas(Rig) std::byte storage[sizeof(Rig)];  // both loops in the same place
    for (int round = 0; round < 2; ++round) {
        Rig* rig = new (storage) Rig;
        auto& box = GameObject::Create("Box", TransformKind::Rect);
        box.GetRectTransform()->SetSizeDelta({200, 160});
        auto& fitter = box.AddComponent<AspectRatioFitter>();
        fitter.SetAspectMode(AspectRatioFitter::Mode::WidthControlsHeight);
        fitter.SetAspectRatio(4);
        rig->loop.Frames(1);
        // The width of 200 at ratio 4 gives a height of 50. A second loop without its own layout
        // pump would leave the height at 160 in round 1.
        EXPECT_EQ(box.GetRectTransform()->Size(), Vector2(200, 50)) << "round " << round;
        rig->~Rig();
    }
}

class Scrolling : public TestSupport::SceneUiTest {
protected:
    Scrolling() {
        view = MakeView("View");
        auto& viewportObject = AddBox(view.CanvasObject(), "Viewport", {270, 480}, {300, 400});
        viewportObject.AddComponent<RectMask>();
        scroll = &viewportObject.AddComponent<ScrollRect>();
        auto& contentObject = viewportObject.CreateChild("Content", TransformKind::Rect);
        content = contentObject.GetRectTransform();
        // Anchored at the top of the viewport, 1000 tall.
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        // The anchors stretch across the viewport's width, so 0 means exactly as wide as the
        // viewport. The height of 1000 in a view of 400 leaves 600 to scroll through.
        content->SetSizeDelta({0, 1000});
        content->SetAnchoredPosition({0, 0});
        scroll->SetContent(content);
        scroll->SetHorizontal(false);
        sub = scroll->OnValueChanged().Subscribe([this](Vector2 v) { positions.push_back(v); });
    }
    View view;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> positions;
    // Declared last, so it is destroyed before `positions`, which its handler writes to.
    Subscription sub;
};

TEST_F(Scrolling, TheNormalisedPositionRunsFromTopOneToBottomZero) {
    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1);
    scroll->SetVerticalNormalizedPosition(0);
    // At the bottom the content is raised by the whole 600 of hidden height, so a position of 0.5
    // puts it at 300.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 600);
    scroll->SetNormalizedPosition({0, 0.5f});
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 300);
    EXPECT_FALSE(positions.empty());
}

TEST_F(Scrolling, DraggingMovesTheContentAlongTheScrollingAxisOnly) {
    pointer.Press({270, 480});
    pointer.MoveTo({300, 580}, 10);  // up by 100 and a little to the side
    EXPECT_TRUE(scroll->IsDragging());
    EXPECT_FLOAT_EQ(content->AnchoredPosition().y, 100);
    // Horizontal scrolling is off, so the 30 to the side must not show up in x.
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);
    pointer.Release();
    EXPECT_FALSE(scroll->IsDragging());
    // Raised by 100 of 600, which leaves the position at about 0.833.
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 1 - 100.0f / 600, 1e-4);
}

TEST_F(Scrolling, ContentPulledPastItsEdgeSpringsBack) {
    pointer.Press({270, 480});
    pointer.MoveTo({270, 380}, 5);  // pulls the top edge down into the view
    float pulled = content->AnchoredPosition().y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -100);  // the pull gives less than the finger moved
    pointer.Release();
    // With the pointer gone the content has one second to return to its top edge at 0.
    loop.Step(1);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 0.01);
}

TEST_F(Scrolling, AFlickGlidesOnAndSlowsDownWithinBounds) {
    // Starts with 300 of room either way, so the drag of 100 can glide on without meeting an edge
    // at once.
    scroll->SetVerticalNormalizedPosition(0.5f);
    pointer.Press({270, 300});
    for (int i = 0; i < 5; ++i) {
        pointer.MoveTo({270, 300 + 20.0f * (i + 1)});
        // Time has to pass between the moves for the drag to have a speed, here 20 per frame.
        loop.Frames(1);
    }
    pointer.Release();
    float released = content->AnchoredPosition().y;
    loop.Frames(1);
    float after = content->AnchoredPosition().y;
    EXPECT_GT(after, released);
    loop.Step(5);
    // Five seconds let the glide die out completely: the velocity must be exactly zero, not merely
    // small.
    EXPECT_EQ(scroll->Velocity(), Vector2());
    EXPECT_LE(content->AnchoredPosition().y, 600.01f);
}

}  // namespace
