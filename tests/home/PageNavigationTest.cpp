/*
 * Drives the home screen's paging parts one at a time on a scene rig: a section bar, a raised-icon
 * panel, a sliding page navigator, scroll resetting, page dots, page buttons and cells that appear
 * in stages. The tests wire a component by hand, run a frame so that it starts, then call it or
 * send pointer input and read back positions, sprites and flags. Wiring comes before that frame.
 * Time passes only when the loop is stepped, so timed behaviour is checked just before and just
 * after its deadline.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/Text.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "frame/delivery/views/UISegue.h"
#include "home/delivery/navigation/ChangePageOnClick.h"
#include "home/delivery/navigation/HighlightBottomPanelPage.h"
#include "home/delivery/navigation/HorizontalPageNavigator.h"
#include "home/delivery/navigation/HowToPlayView.h"
#include "frame/delivery/lists/UICellAppearing.h"
#include "engine/ui/CanvasGroup.h"
#include "home/delivery/navigation/NavigationBarView.h"
#include "home/delivery/navigation/ResetPageScrollOnPageChanged.h"
#include "home/delivery/navigation/ScrollSnapCurrentPageIndicator.h"
#include "tests/support/SceneRig.h"

namespace HomeTests {
namespace {

using Korvane::Delivery::Views::AnimatedTransitionType;
using Korvane::Delivery::Views::NavigationBarView;
using Korvane::Delivery::Views::UISegue;

// A section bar of three sections on the scene rig, shown (appeared) unless a test hides it.
class NavigationBarTest : public ::testing::Test, public TestSupport::SceneRig {
protected:
    // The four lists are parallel: entry i of each belongs to section i, so every turn of the loop
    // has to push to all of them. The source views are null because these tests never look at
    // them. The frame comes before ViewAppeared so that the bar has started by the time it is told
    // it is on screen.
    NavigationBarTest() {
        auto v = MakeView("NavigationBar");
        bar = &v.root->AddComponent<NavigationBarView>();
        for (int i = 0; i < 3; ++i) {
            bar->sectionSegues.push_back(&v.root->CreateChild("Segue").AddComponent<UISegue>());
            bar->sourceViews.push_back(nullptr);
            bar->activeIcons.push_back(AddBox(v.CanvasObject(), "Active", {float(100 + 150 * i), 60}, {60, 60})
                                           .GetComponent<Engine::Image>());
            bar->inactiveIcons.push_back(AddBox(v.CanvasObject(), "Inactive", {float(100 + 150 * i), 60}, {60, 60})
                                             .GetComponent<Engine::Image>());
        }
        loop.Frames(1);
        bar->ViewAppeared();
    }
    // Moves the bar to a section by its buttons' call.
    void ShowSection(int section) {
        // ASSERT_EQ compiles only in a function returning void, which is why the helper hands
        // nothing back. A failed check ends the helper, and the calling test carries on.
        bar->selectSection(section);
        ASSERT_EQ(bar->PreviousSection(), section);
    }
    // Borrowed: the component is created on the view's root object, and the fixture does not
    // delete it.
    NavigationBarView* bar = nullptr;
};

TEST_F(NavigationBarTest, MovesSlideInTheDirectionOfTheSectionWithBothWrapsReadAsTheirMoves) {
    struct Case {
        const char* name;
        int from;
        enum Move { Button, Next, Previous } move;
        int to;
        AnimatedTransitionType slide;
    };
    // The slide does not simply follow the larger index. Going from 0 to 2 raises the index but is
    // expected to push right, like a step back, and next from 2 to 0 lowers it but pushes left,
    // like a step forward.
    const Case cases[] = {
        {"forward by a button", 0, Case::Button, 1, AnimatedTransitionType::pushLeft},
        {"backward by a button", 1, Case::Button, 0, AnimatedTransitionType::pushRight},
        {"next from the last wraps to 0 as a forward move", 2, Case::Next, 0,
         AnimatedTransitionType::pushLeft},
        {"previous from 0 wraps to the last as a backward move", 0, Case::Previous, 2,
         AnimatedTransitionType::pushRight},
        {"the last chosen from 0 by its button is a backward move", 0, Case::Button, 2,
         AnimatedTransitionType::pushRight},
        {"next in the middle", 1, Case::Next, 2, AnimatedTransitionType::pushLeft},
    };
    // All cases share one bar, so each begins where the one before ended. The third needs section
    // 2 while the bar stands at 0, so it is moved there first; the second needs 1 and is already
    // there.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (bar->PreviousSection() != c.from) ShowSection(c.from);
        // A segue that this move does not use keeps a marker value.
        for (UISegue* segue : bar->sectionSegues) segue->animatedTransitionType = AnimatedTransitionType::fade;
        if (c.move == Case::Next) {
            bar->selectNextPage();
        } else if (c.move == Case::Previous) {
            bar->selectPreviousPage();
        } else {
            bar->selectSection(c.to);
        }
        // Once a move is made, PreviousSection already gives the section moved to. The slide is
        // read from that section's segue, where the marker fade would remain if the bar had
        // written to another one.
        EXPECT_EQ(bar->PreviousSection(), c.to);
        EXPECT_EQ(bar->sectionSegues[size_t(c.to)]->animatedTransitionType, c.slide);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(bar->activeIcons[size_t(i)]->Object().ActiveSelf(), i == c.to);
            EXPECT_EQ(bar->inactiveIcons[size_t(i)]->Object().ActiveSelf(), i != c.to);
        }
    }
}

// The fixture leaves the bar on section 0. Every segue is marked with fade first, so a refused
// call that still wrote a slide would be seen at the end, even if the section number had not
// changed.
TEST_F(NavigationBarTest, TheShownSectionAHiddenBarAndAnIndexOutsideTheSectionsDoNothing) {
    for (UISegue* segue : bar->sectionSegues) segue->animatedTransitionType = AnimatedTransitionType::fade;
    // Three refusals in a row: 0 is already shown, 3 is one past the last index, and -1 lies
    // before the first.
    bar->selectSection(0);
    bar->selectSection(3);
    bar->selectSection(-1);
    EXPECT_EQ(bar->PreviousSection(), 0);
    // From here the bar counts as hidden, so a valid target such as 1 is refused as well, both by
    // direct choice and by stepping.
    bar->ViewWillDisappear();
    bar->selectSection(1);
    bar->selectNextPage();
    EXPECT_EQ(bar->PreviousSection(), 0);
    for (UISegue* segue : bar->sectionSegues) EXPECT_EQ(segue->animatedTransitionType, AnimatedTransitionType::fade);
}

// Only the last movement before the lift decides, not the whole drag. In the first case the finger
// goes from 270 to 370 and then to 367: it ends 97 px to the right of its start, yet the final -3
// makes it a leftward swipe to section 2.
TEST_F(NavigationBarTest, ASwipeIsTheFirstTouchEndingWithMoreThanTwoAndAHalfPixelsInItsLastMovement) {
    struct Case {
        const char* name;
        float lastMove;
        int expected;
    };
    // From section 1: leftwards is the next section, rightwards the previous one.
    const Case cases[] = {
        {"leftwards", -3, 2},
        {"rightwards", 3, 0},
        {"2.5 px is no swipe", -2.5f, 1},
        {"a long drag that stops is no swipe", 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section 1 has a neighbour on both sides, so neither swipe direction needs a wrap and the
        // two results, 2 and 0, cannot be confused.
        if (bar->PreviousSection() != 1) ShowSection(1);
        events.PointerDown(0, {270, 500});
        events.PointerMove(0, {370, 500});
        // With -2.5 the pointer ends on 367.5, which a float holds exactly, so this case tests the
        // limit itself without rounding: a movement of just 2.5 px must not count.
        events.PointerMove(0, {370 + c.lastMove, 500});
        events.PointerUp(0, {370 + c.lastMove, 500});
        EXPECT_EQ(bar->PreviousSection(), c.expected);
    }
    // A second finger's lift is not the first touch.
    ShowSection(1);
    // The second finger's movement of -20 px would be a swipe if the first touch had made it. The
    // section is checked while the first finger is still down, so only the second lift can be
    // responsible for a change.
    events.PointerDown(0, {270, 500});
    events.PointerDown(1, {300, 500});
    events.PointerMove(1, {280, 500});
    events.PointerUp(1, {270, 500});
    EXPECT_EQ(bar->PreviousSection(), 1);
    events.PointerUp(0, {270, 500});
}

// Adds no state of its own: googletest builds a fresh fixture for each test, so every test starts
// with its own rig and wires its own component.
class PagePartsTest : public ::testing::Test, public TestSupport::SceneRig {};

TEST_F(PagePartsTest, TheShownPagesIconRisesWithItsHighlightWhileTheOthersSinkBack) {
    auto v = MakeView("Panel");
    auto& panel = v.root->AddComponent<Korvane::Delivery::HighlightBottomPanelPage>();
    // The two sprites come from different panel styles, so the later sprite comparison can tell a
    // highlighted icon from a normal one.
    const auto normal = Engine::GeneratedArt::Panel(Engine::PanelStyle::Field);
    const auto highlighted = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary);
    panel.TextNormalColor = Engine::Color::White();
    panel.TextHighlightColor = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
    // The five lists are matched by index, one entry per page. The icons are created at y 60,
    // which is neither resting height: the panel itself brings them to 30 when lowered and 70 when
    // raised.
    for (int i = 0; i < 3; ++i) {
        auto& icon = AddBox(v.CanvasObject(), "Icon", {float(100 + 150 * i), 60}, {60, 60});
        panel.PageIcons.push_back(icon.GetComponent<Engine::Image>());
        panel.PageIconsTransform.push_back(icon.GetRectTransform());
        panel.IconsNormal.push_back(normal);
        panel.IconsHighlighted.push_back(highlighted);
        panel.titleText.push_back(&icon.CreateChild("Title", Engine::TransformKind::Rect).AddComponent<Engine::Text>());
    }
    loop.Frames(1);  // start: page 0
    loop.Step(0.2);
    EXPECT_FLOAT_EQ(panel.PageIconsTransform[0]->AnchoredPosition().y, 70);
    panel.OnPageChanged(2);
    // Halfway through the 0.2 s move the icon must be strictly between 30 and 70. The exact height
    // is left open, so the test does not depend on the easing curve.
    loop.Step(0.1);
    EXPECT_EQ(panel.CurrentPage(), 2);
    const float midway = panel.PageIconsTransform[2]->AnchoredPosition().y;
    EXPECT_GT(midway, 30);
    EXPECT_LT(midway, 70);
    loop.Step(0.1);
    const float expectedY[] = {30, 30, 70};
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(panel.PageIconsTransform[i]->AnchoredPosition().y, expectedY[i]);
        EXPECT_EQ(panel.PageIcons[i]->GetSprite(), i == 2 ? highlighted : normal);
        EXPECT_EQ(panel.titleText[i]->GetColor(), i == 2 ? panel.TextHighlightColor : panel.TextNormalColor);
    }
    panel.OnPageChanged(7);  // no such page: everything lowered, nothing raised
    loop.Step(0.2);
    for (size_t i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(panel.PageIconsTransform[i]->AnchoredPosition().y, 30);
}

TEST_F(PagePartsTest, PagesLieOnePageWidthApartAndMoveInAFifthOfASecond) {
    auto& root = Root("Navigator", Engine::TransformKind::Rect);
    auto& navigator = root.AddComponent<Korvane::Delivery::HorizontalPageNavigator>();
    for (int i = 0; i < 3; ++i) {
        navigator.pages.push_back(root.CreateChild("Page", Engine::TransformKind::Rect).GetRectTransform());
    }
    // Starting spreads the pages at 0, 1242 and 2484. Page 0 already lies in view, but the current
    // id stays -1 until the first GoToPage.
    loop.Frames(1);
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(navigator.pages[size_t(i)]->LocalPosition().x, 1242.0f * float(i));
    EXPECT_EQ(navigator.CurrentPageId(), -1);

    // The third argument skips the animation. Without it page 1 is still right of 0 after 0.1 s
    // and has arrived after 0.21 s, just past the fifth of a second.
    navigator.GoToPage(1, true, false);
    loop.Step(0.1);
    EXPECT_GT(navigator.pages[1]->LocalPosition().x, 0);
    loop.Step(0.11);
    EXPECT_FLOAT_EQ(navigator.pages[1]->LocalPosition().x, 0);
    // The second argument sets the side on which the old page leaves. With true, page 1 goes out
    // to -1242 as page 2 comes in; with false, in the next call, page 2 goes out to +1242 as page
    // 0 comes in.
    navigator.GoToPage(2, true, true);
    EXPECT_FLOAT_EQ(navigator.pages[2]->LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(navigator.pages[1]->LocalPosition().x, -1242);
    navigator.GoToPage(0, false, true);
    EXPECT_FLOAT_EQ(navigator.pages[2]->LocalPosition().x, 1242);
    // Ids -1 and 3 lie outside the three pages and 0 is the current one, so the current id stays 0
    // throughout.
    for (int id : {-1, 3, 0}) {
        navigator.GoToPage(id, true, true);
        EXPECT_EQ(navigator.CurrentPageId(), 0);
    }
}

TEST_F(PagePartsTest, ScrollViewsButTheShownPagesReturnToTheirTopOnceAfterTheLastQuickChange) {
    auto v = MakeView("Pages");
    auto& reset = v.root->AddComponent<Korvane::Delivery::ResetPageScrollOnPageChanged>();
    std::vector<Korvane::Delivery::ScrollRectNested*> scrolls;
    // Content 1000 high in a viewport 200 high leaves 800 to scroll. Its anchors and pivot are at
    // the top edge, so it hangs down from there; normalized position 1 is the top and 0 the
    // bottom.
    for (int i = 0; i < 3; ++i) {
        auto& viewport = AddBox(v.CanvasObject(), "Viewport", {270, 480}, {500, 200});
        auto& scroll = viewport.AddComponent<Korvane::Delivery::ScrollRectNested>();
        auto& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
        content.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
        content.GetRectTransform()->SetPivot({0.5f, 1});
        content.GetRectTransform()->SetSizeDelta({0, 1000});
        scroll.SetViewport(viewport.GetRectTransform());
        scroll.SetContent(content.GetRectTransform());
        scroll.SetHorizontal(false);
        scrolls.push_back(&scroll);
    }
    reset.scrolls = scrolls;
    loop.Frames(1);
    auto scrollAllDown = [&] {
        for (auto* s : scrolls) s->SetVerticalNormalizedPosition(0);
    };
    auto atTop = [&] {
        std::vector<bool> top;
        for (auto* s : scrolls) top.push_back(s->VerticalNormalizedPosition() > 0.99f);
        return top;
    };
    scrollAllDown();
    // The second change comes 0.2 s after the first and restarts the wait. At 0.29 s after it,
    // 0.49 s after the first, nothing has moved; at 0.31 s the reset has run once, sparing only
    // page 2.
    reset.OnPageChanged(1);
    loop.Step(0.2);
    reset.OnPageChanged(2);
    loop.Step(0.29);
    EXPECT_EQ(atTop(), (std::vector<bool>{false, false, false}));
    loop.Step(0.02);
    EXPECT_EQ(atTop(), (std::vector<bool>{true, true, false}));

    scrollAllDown();
    // Repeating the recorded page must not start a wait at all: a full second, well beyond 0.3 s,
    // leaves all three scrolled down.
    reset.OnPageChanged(2);  // the page already recorded
    loop.Step(1);
    EXPECT_EQ(atTop(), (std::vector<bool>{false, false, false}));
}

TEST_F(PagePartsTest, APageDotIsSelectedOnlyWhileItsPageIsTheSnappedOne) {
    auto v = MakeView("Dots");
    auto& dotObject = AddBox(v.CanvasObject(), "Dot", {270, 100}, {30, 30});
    auto& dot = dotObject.AddComponent<Korvane::Delivery::ScrollSnapCurrentPageIndicator>();
    dot.page = 2;
    dot.image = dotObject.GetComponent<Engine::Image>();
    dot.currentIndicator = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary);
    dot.nonSelectedIndicator = Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle);
    loop.Frames(1);
    EXPECT_EQ(dot.image->GetSprite(), dot.nonSelectedIndicator);
    // The run turns the dot on, off and on again, then passes 3 and -1, so a dot that merely
    // toggled or tested for a page at or above its own would fail.
    for (int page : {2, 1, 2, 3, -1}) {
        SCOPED_TRACE(page);
        dot.OnPageChange(page);
        EXPECT_EQ(dot.image->GetSprite(), page == 2 ? dot.currentIndicator : dot.nonSelectedIndicator);
    }
}

TEST_F(PagePartsTest, APageButtonBeyondThePagesMovesNothing) {
    auto v = MakeView("Strip");
    auto& viewport = AddBox(v.CanvasObject(), "Viewport", {270, 480}, {540, 960});
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    auto& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    content.GetRectTransform()->SetAnchors({0, 0}, {0, 1});
    content.GetRectTransform()->SetPivot({0, 0.5f});
    content.GetRectTransform()->SetSizeDelta({1080, 0});
    // Two pages for three buttons: the third button's index, 2, has no page behind it. The content
    // is twice the viewport's 540 width, one viewport per page.
    for (int i = 0; i < 2; ++i) content.CreateChild("Page", Engine::TransformKind::Rect);
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(content.GetRectTransform());
    scroll.SetVertical(false);
    auto& snap = viewport.AddComponent<Engine::PageSnapScrollView>();
    auto& pages = v.root->AddComponent<Korvane::Delivery::ChangePageOnClick>();
    pages.scroll = &snap;
    pages.buttons = {&AddButton(v.CanvasObject(), "First", {100, 60}), &AddButton(v.CanvasObject(), "Second", {250, 60}),
                     &AddButton(v.CanvasObject(), "Third", {400, 60})};
    loop.Frames(1);
    pointer.Click({250, 60});
    loop.Step(1);
    EXPECT_EQ(snap.CurrentPage(), 1);
    // Pressed while page 1 is shown, so an index clamped to the last page would look the same as
    // no move. The press on the first button then shows that the strip still answers.
    pointer.Click({400, 60});
    loop.Step(1);
    EXPECT_EQ(snap.CurrentPage(), 1);
    pointer.Click({100, 60});
    loop.Step(1);
    EXPECT_EQ(snap.CurrentPage(), 0);
}

TEST_F(PagePartsTest, HowToPlayCellsOnScreenAppearSevenTenthsOfASecondAfterTheScreenAndOthersWhenScrolledTo) {
    auto v = MakeView("HowToPlayView");
    v.root->SetActive(false);
    auto& view = v.root->AddComponent<Korvane::Delivery::Views::HowToPlayView>();
    // The heights are turned into distances from the bottom of a 960 high screen: 800 gives 160,
    // 500 gives 460 and 1400 gives -440. A cell 200 high at -440 is wholly off screen.
    for (float y : {800.0f, 500.0f, 1400.0f}) {  // the last one lies below the screen
        auto& cell = AddBox(v.CanvasObject(), "Cell", {270, 960 - y}, {400, 200});
        cell.AddComponent<Engine::CanvasGroup>();
        view.appearingCells.push_back(&cell.AddComponent<Korvane::Delivery::UICellAppearing>());
    }
    // The root is switched on only after every cell is listed, so the view does not begin with a
    // half-filled list.
    v.root->SetActive(true);
    loop.Frames(1);
    view.ViewWillAppear(nullptr);
    auto shown = [&] {
        std::vector<bool> visible;
        for (auto* cell : view.appearingCells) visible.push_back(cell->VisibleRect());
        return visible;
    };
    // 0.69 s and then 0.71 s bracket the 0.7 s delay, which counts from ViewWillAppear.
    loop.Step(0.69);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
    loop.Step(0.02);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false}));
    // Moving the cell by hand takes the place of real scrolling. OnScroll then has to show it in
    // the same call, since no time is stepped before the check.
    view.appearingCells[2]->GetRectTransform()->SetAnchoredPosition({270, 480});
    view.OnScroll({0, 0.5f});
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true}));
    view.ViewWillAppear(nullptr);  // every appearance starts over
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false}));
}

}  // namespace
}  // namespace HomeTests
