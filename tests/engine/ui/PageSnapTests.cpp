/*
 * Checks a pager that makes a horizontal ScrollRect come to rest on whole pages. The fixture
 * builds the scroll view and its pages and records the page changes; the tests then ask for pages
 * directly or drag with a simulated pointer. At rest on page n the content's x is -300 * n, and
 * the checks compare against that.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "tests/support/SceneRig.h"

using namespace Engine;

namespace {

// Three pages of 300 side by side in a viewport of 300 x 400 centred at (270, 480).
class PageSnap : public ::testing::Test, public TestSupport::SceneRig {
protected:
    PageSnap() {
        view = MakeView("View");
        auto& viewportObject = AddBox(view.CanvasObject(), "Viewport", {270, 480}, {300, 400});
        viewportObject.AddComponent<RectMask>();
        scroll = &viewportObject.AddComponent<ScrollRect>();
        scroll->SetVertical(false);
        auto& contentObject = viewportObject.CreateChild("Content", TransformKind::Rect);
        content = contentObject.GetRectTransform();
        content->SetAnchors({0, 0}, {0, 1});
        content->SetPivot({0, 0.5f});
        content->SetSizeDelta({900, 0});
        content->SetAnchoredPosition({0, 0});
        for (int i = 0; i < 3; ++i) {
            auto& page = contentObject.CreateChild("Page" + std::to_string(i), TransformKind::Rect);
            // Placed from the content's lower-left corner by their own centres: 150, 450 and 750.
            page.GetRectTransform()->AnchorAt({0, 0}, {300, 400}, {150.0f + 300.0f * static_cast<float>(i), 200}, Vector2{0.5f, 0.5f});
        }
        scroll->SetContent(content);
        pager = &viewportObject.AddComponent<PageSnapScrollView>();
        sub = pager->OnPageChanged().Subscribe([this](int page) { changes.push_back(page); });
        loop.Frames(1);
    }
    // A drag of `dx` along x in `frames` frames, then still for a moment before the release.
    void Drag(float dx, int frames, int stillFrames) {
        pointer.Press({270, 480});
        for (int i = 1; i <= frames; ++i) {
            // Moves in even steps, one per frame, so the speed is dx / frames: -100 in 50 frames
            // is 2 per frame, -60 in 3 frames is 20.
            pointer.MoveTo({270 + dx * static_cast<float>(i) / static_cast<float>(frames), 480});
            loop.Frames(1);
        }
        // Still frames let the drag's speed die away, so the release counts as slow; with none the
        // release is a flick.
        loop.Frames(stillFrames);
        pointer.Release();
        loop.Step(0.5);
    }
    float X() const { return content->AnchoredPosition().x; }

    View view;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    PageSnapScrollView* pager = nullptr;
    std::vector<int> changes;
    Subscription sub;
};

TEST_F(PageSnap, GoToPageMovesThereInTheSnapTimeAndReportsEachNewPageOnce) {
    EXPECT_EQ(pager->PageCount(), 3);
    EXPECT_EQ(pager->CurrentPage(), 0);
    pager->GoToPage(2);
    // The current page changes with the call, while the content still has its way to go.
    EXPECT_EQ(pager->CurrentPage(), 2);
    loop.Step(0.1);
    EXPECT_LT(X(), -300);  // eased out: most of the way early
    EXPECT_GT(X(), -600);
    loop.Step(0.2);
    EXPECT_NEAR(X(), -600, 0.01);
    EXPECT_FALSE(pager->IsSnapping());

    struct Case {
        int asked;
        bool animated;
        int page;
        float x;
    } cases[] = {{2, true, 2, -600}, {9, true, 2, -600}, {-1, false, 0, 0}, {1, false, 1, -300}, {1, true, 1, -300}};
    for (const auto& c : cases) {
        pager->GoToPage(c.asked, c.animated);
        if (!c.animated) {
            EXPECT_NEAR(X(), c.x, 0.01) << c.asked;  // a jump lands at once
        }
        loop.Step(0.3);
        EXPECT_EQ(pager->CurrentPage(), c.page) << c.asked;
        EXPECT_NEAR(X(), c.x, 0.01) << c.asked;
    }
    // The first call reports 2. Asking for 2 again and for 9, which is clamped to 2, adds nothing;
    // -1 is clamped to 0 and reports 0; the jump to 1 reports 1 and the repeated request for 1 is
    // silent.
    EXPECT_EQ(changes, (std::vector<int>{2, 0, 1}));
}

TEST_F(PageSnap, AReleasedDragSettlesOnTheNearestPageOrTheFlickedNeighbour) {
    // A slow drag goes by distance: 100 is less than half a page of 300 and returns, 200 is more
    // and moves on. A flick of 60 goes by direction: from page 1 the content is at -360, still
    // nearest to page 1, yet it settles on page 2. At either end there is no neighbour, so the
    // page stays.
    struct Case {
        const char* what;
        int start;
        float dx;
        int frames;
        int page;
    } cases[] = {
        {"a slow short drag goes back", 0, -100, 50, 0},
        {"a slow drag past the middle", 0, -200, 100, 1},
        {"a short flick to the next", 1, -60, 3, 2},
        {"a short flick back", 2, 60, 3, 1},
        {"a flick past the last page stays", 2, -60, 3, 2},
        {"a flick before the first page stays", 0, 60, 3, 0},
    };
    for (const auto& c : cases) {
        pager->GoToPage(c.start, false);
        Drag(c.dx, c.frames, c.frames > 10 ? 30 : 0);
        EXPECT_EQ(pager->CurrentPage(), c.page) << c.what;
        EXPECT_NEAR(X(), -300.0f * c.page, 0.5) << c.what;
        EXPECT_EQ(scroll->Velocity(), Vector2()) << c.what;
    }
}

TEST_F(PageSnap, ADragStopsARunningSnap) {
    pager->GoToPage(2);
    // Two frames are far less than the snap needs, so it is still running when the pointer comes
    // down.
    loop.Frames(2);
    pointer.Press({270, 480});
    pointer.MoveTo({250, 480}, 4);
    loop.Frames(1);
    // Checked while the pointer is still held: the drag itself ends the snap, not the release.
    EXPECT_FALSE(pager->IsSnapping());
    pointer.Release();
}

}  // namespace
