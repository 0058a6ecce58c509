/*
 * Checks which object receives a pointer event and what the controls do with it. The tests build
 * views of canvas, camera, raycaster and group, place boxes or buttons on them and send presses,
 * moves and releases at screen points through the rig's pointer. The outcome is read from a click
 * counter, a log of handler calls or the control's own state. Box positions are centres measured
 * from the parent's lower-left corner, so a nested box must be added up with its parent to find
 * its screen point. The last fixture opens and closes a dropdown in the same way.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Dropdown.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiDrawList.h"
#include "tests/support/SceneRig.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Writes every pointer event it receives.
class PointerLog : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerClickHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
public:
    // Has to be set right after the component is added, because the handlers write through it
    // without a check. Several logs may share one vector, which then shows the order of events
    // across objects.
    std::vector<std::string>* out = nullptr;
    void OnPointerDown(PointerEventData&) override { out->push_back(Name() + ":down"); }
    void OnPointerUp(PointerEventData&) override { out->push_back(Name() + ":up"); }
    void OnPointerClick(PointerEventData&) override { out->push_back(Name() + ":click"); }
    void OnPointerEnter(PointerEventData&) override { out->push_back(Name() + ":enter"); }
    void OnPointerExit(PointerEventData&) override { out->push_back(Name() + ":exit"); }
};

class RaycastRules : public ::testing::Test, protected TestSupport::SceneRig {
protected:
    int clicks = 0;
    // Raises the shared counter on a click. Callers hold the returned subscription in a local
    // while they click.
    Subscription Count(Button& b) {
        return b.OnClick().Subscribe([this] { ++clicks; });
    }
};

TEST_F(RaycastRules, TheCanvasCoversTheScreenAndScalesFromItsReferenceResolution) {
    Screen::SetSize(1080, 1920);
    auto view = MakeView("View");
    auto* rect = view.CanvasObject().GetRectTransform();
    EXPECT_EQ(rect->Size(), Vector2(540, 960));
    // The reference size is 540 x 960, so this screen gives a scale of 2. The canvas keeps its own
    // units while world rectangles are in pixels: a centre of (270, 480) lands on (540, 960), and
    // 100 becomes 200.
    EXPECT_EQ(rect->WorldRect(), Rect(0, 0, 1080, 1920));
    auto& box = AddBox(view.CanvasObject(), "Box", {270, 480}, {100, 100});
    EXPECT_EQ(box.GetRectTransform()->WorldRect(), Rect(440, 860, 200, 200));
    // A wider screen with match 0 keeps the reference width.
    Screen::SetSize(1200, 1920);
    EXPECT_FLOAT_EQ(view.canvas->ScaleFactor(), 1200.0f / 540);
    EXPECT_FLOAT_EQ(rect->Width(), 540);
    // With match 1 the height decides: 1920 / 960 = 2, so the height is back at 960 whatever the
    // width.
    view.canvas->GetComponent<CanvasScaler>()->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(rect->Height(), 960);
    // The width ratio is 2 and the height ratio 1. Halfway between them is the geometric mean,
    // about 1.414, not the average 1.5.
    EXPECT_NEAR(CanvasScaler::ScaleFor({1080, 1920}, {540, 1920}, 0.5f), std::sqrt(2.0f), 1e-5);
}

TEST_F(RaycastRules, AClickReachesTheTopMostButtonOfTheTopMostCamera) {
    auto low = MakeView("Low", 0);
    // The second argument orders the views: the one with the higher number lies on top and takes
    // the click.
    auto high = MakeView("High", 1);
    auto& under = AddButton(low.CanvasObject(), "Under", {270, 480});
    auto& over = AddButton(high.CanvasObject(), "Over", {270, 480});
    int underClicks = 0;
    auto s1 = under.OnClick().Subscribe([&] { ++underClicks; });
    auto s2 = Count(over);
    pointer.Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 0);
    high.camera->SetEnabled(false);  // a hidden view takes no input
    pointer.Click({270, 480});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(underClicks, 1);
    // Inside one canvas the later sibling is drawn on top and hit first.
    auto& later = AddButton(low.CanvasObject(), "Later", {270, 480});
    auto s3 = Count(later);
    pointer.Click({270, 480});
    // The upper camera is still off, so this click falls on the low canvas, where Later covers
    // Under.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(underClicks, 1);
}

struct HiddenCase {
    const char* name;
    std::function<void(TestSupport::SceneRig::View&, Button&)> hide;
    bool clicks;
};

TEST_F(RaycastRules, AClickOnAHiddenOrNonInteractableViewDoesNothing) {
    // Each row switches off a single link between pointer and button. Alpha is the exception: a
    // fully transparent group still takes clicks, so hiding a view by alpha alone does not stop
    // its input.
    const HiddenCase cases[] = {
        {"shown", [](View&, Button&) {}, true},
        {"camera off", [](View& v, Button&) { v.camera->SetEnabled(false); }, false},
        {"canvas off", [](View& v, Button&) { v.canvas->SetEnabled(false); }, false},
        {"raycaster off", [](View& v, Button&) { v.raycaster->SetEnabled(false); }, false},
        {"group not interactable", [](View& v, Button&) { v.group->SetInteractable(false); }, false},
        {"group lets touches through", [](View& v, Button&) { v.group->SetBlocksRaycasts(false); }, false},
        {"button not interactable", [](View&, Button& b) { b.SetInteractable(false); }, false},
        {"button disabled", [](View&, Button& b) { b.SetEnabled(false); }, false},
        {"object inactive", [](View&, Button& b) { b.Object().SetActive(false); }, false},
        {"not a touch target", [](View&, Button& b) { b.GetComponent<Image>()->SetRaycastTarget(false); }, false},
        {"transparent but shown", [](View& v, Button&) { v.group->SetAlpha(0); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto view = MakeView(c.name);
        auto& button = AddButton(view.CanvasObject(), "Join", {100, 100});
        auto sub = Count(button);
        clicks = 0;
        c.hide(view, button);
        pointer.Click({100, 100});
        EXPECT_EQ(clicks, c.clicks ? 1 : 0);
        // All cases click the same point, so a view left behind could take or block the click of
        // the next case.
        view.root->Destroy();
    }
}

TEST_F(RaycastRules, NestedGroupsCombineUntilOneIgnoresItsParents) {
    auto view = MakeView("View");
    auto& panel = view.CanvasObject().CreateChild("Panel");
    auto& inner = panel.AddComponent<CanvasGroup>();
    auto& button = AddButton(panel, "Join", {100, 100});
    view.group->SetAlpha(0.5f);
    inner.SetAlpha(0.5f);
    // Alphas multiply along the parents: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(button.Object()), 0.25f);
    view.group->SetInteractable(false);
    EXPECT_FALSE(button.IsInteractable());
    // From here the search stops at the inner group, so the outer group's alpha and its
    // non-interactable state no longer reach the button.
    inner.SetIgnoreParentGroups(true);
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_FLOAT_EQ(CanvasGroup::CombinedAlpha(button.Object()), 0.5f);
    std::vector<UiDrawItem> items;
    UiDrawList::CollectAll(items);
    // The button's image is the one thing drawn; groups add no items. Its alpha must agree with
    // what CombinedAlpha reports.
    ASSERT_EQ(items.size(), 1u);
    EXPECT_FLOAT_EQ(items[0].groupAlpha, 0.5f);
}

TEST_F(RaycastRules, PressReleaseAndClickFollowThePointerAcrossObjects) {
    std::vector<std::string> log;
    auto view = MakeView("View");
    auto& a = AddBox(view.CanvasObject(), "A", {100, 100}, {100, 100});
    a.AddComponent<PointerLog>().out = &log;
    auto& b = AddBox(view.CanvasObject(), "B", {300, 100}, {100, 100});
    b.AddComponent<PointerLog>().out = &log;
    pointer.Press({100, 100});
    EXPECT_EQ(events.TouchCount(), 1);
    EXPECT_TRUE(PointerInput::PrimaryPointerHeld());
    // The slide is 200 long, so the raised threshold keeps it a press. A still gets its click at
    // the end because the pointer has come back to it before the release.
    events.SetDragThreshold(1000);  // sliding over, not dragging
    pointer.MoveTo({300, 100});
    pointer.MoveTo({100, 100});
    pointer.Release();
    EXPECT_THAT(log, ElementsAre("A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:enter", "A:up", "A:click",
                                 "A:exit"));
    log.clear();
    pointer.Press({100, 100});
    pointer.ReleaseAt({300, 100});  // released over another object: no click
    // The up event goes to A, which took the press, and not to the object under the pointer. B
    // gets nothing, not even an enter, because the pointer jumps there in the act of releasing.
    EXPECT_THAT(log, ElementsAre("A:enter", "A:down", "A:up", "A:exit"));
    EXPECT_EQ(events.TouchCount(), 0);
}

TEST_F(RaycastRules, APressIsTakenByTheNearestHandlerUpTheHierarchy) {
    std::vector<std::string> log;
    auto view = MakeView("View");
    auto& card = AddBox(view.CanvasObject(), "Card", {200, 200}, {200, 200});
    card.AddComponent<PointerLog>().out = &log;
    // The card's lower-left corner is at (100, 100), so the icon is centred on (200, 200), right
    // under the click. The events must still arrive at the card, and once each.
    auto& icon = AddBox(card, "Icon", {100, 100}, {50, 50});  // inside the card, no handler of its own
    (void)icon;
    pointer.Click({200, 200});
    EXPECT_THAT(log, ElementsAre("Card:enter", "Card:down", "Card:up", "Card:click", "Card:exit"));
}

TEST_F(RaycastRules, MasksClipTouchesOutsideThem) {
    auto view = MakeView("View");
    auto& viewport = AddBox(view.CanvasObject(), "Viewport", {270, 480}, {200, 200});
    viewport.GetComponent<Image>()->SetRaycastTarget(false);
    viewport.AddComponent<RectMask>();
    auto& inside = AddButton(viewport, "Row", {100, 100}, {400, 60});  // wider than the viewport
    auto sub = Count(inside);
    // The viewport spans x 170 to 370 and the row 70 to 470, so 380 is on the row but cut off,
    // while 300 lies inside both.
    pointer.Click({380, 480});  // on the row, but outside the viewport
    EXPECT_EQ(clicks, 0);
    pointer.Click({300, 480});
    EXPECT_EQ(clicks, 1);
}

TEST_F(RaycastRules, AToggleFlipsOnClickAndShowsItsCheckmark) {
    auto view = MakeView("View");
    auto& box = AddBox(view.CanvasObject(), "Sound", {100, 100}, {80, 40});
    auto& check = AddBox(box, "Check", {40, 20}, {20, 20});
    // The checkmark sits in the middle of the box, right under the click, and should not be the
    // thing that is hit.
    check.GetComponent<Image>()->SetRaycastTarget(false);
    auto& toggle = box.AddComponent<Toggle>();
    toggle.SetCheckmark(check.GetComponent<Image>());
    std::vector<bool> values;
    auto sub = toggle.OnValueChanged().Subscribe([&](bool v) { values.push_back(v); });
    EXPECT_FALSE(check.GetComponent<Image>()->Enabled());
    pointer.Click({100, 100});
    EXPECT_TRUE(toggle.IsOn());
    EXPECT_TRUE(check.GetComponent<Image>()->Enabled());
    // Neither the silent change nor the click on the disabled toggle may notify, so the list still
    // holds the single true from the first click.
    toggle.SetIsOnWithoutNotify(false);
    toggle.SetInteractable(false);
    pointer.Click({100, 100});
    EXPECT_THAT(values, ElementsAre(true));
}

TEST_F(RaycastRules, AButtonDestroyedByItsOwnClickIsSafe) {
    auto view = MakeView("View");
    auto& button = AddButton(view.CanvasObject(), "Close", {100, 100});
    // The handler destroys the very object whose click is being delivered, so the event code must
    // cope with a target that goes away in the middle. The second click, one frame later, finds no
    // button there.
    auto sub = button.OnClick().Subscribe([&] {
        ++clicks;
        button.Object().Destroy();
    });
    pointer.Click({100, 100});
    loop.Frames(1);
    pointer.Click({100, 100});
    EXPECT_EQ(clicks, 1);
}

}  // namespace

namespace {

class Dropdowns : public ::testing::Test, protected TestSupport::SceneRig {};

TEST_F(Dropdowns, AClickOpensTheListAndChoosingARowSetsTheValueAndCloses) {
    auto view = MakeView("Settings");
    auto& box = AddBox(view.CanvasObject(), "Country", {270, 800}, {300, 60});
    auto& caption = box.CreateChild("Label").AddComponent<Text>();
    auto& dropdown = box.AddComponent<Dropdown>();
    dropdown.SetCaptionText(&caption);
    dropdown.AddOptions({"Spain", "Italy", "Peru"});
    dropdown.SetItemHeight(50);
    std::vector<int> values;
    auto sub = dropdown.OnValueChanged().Subscribe([&](int v) { values.push_back(v); });
    // Adding options fills the caption at once with the first one, as the value starts at 0.
    EXPECT_EQ(caption.GetText(), "Spain");

    pointer.Click({270, 800});
    ASSERT_TRUE(dropdown.IsExpanded());
    ASSERT_EQ(dropdown.Rows().size(), 3u);
    // Rows of 50 below the dropdown's lower edge (770): the second row spans 670..720.
    pointer.Click({200, 695});
    EXPECT_FALSE(dropdown.IsExpanded());
    // Rows run downwards from 770, so y 695 is in the second row, whose index is 1.
    EXPECT_THAT(values, ElementsAre(1));
    EXPECT_EQ(caption.GetText(), "Italy");

    pointer.Click({270, 800});
    // The three rows end at y 620, so this point is far below the list.
    pointer.Click({270, 200});  // outside the list: closes without a change
    EXPECT_FALSE(dropdown.IsExpanded());
    EXPECT_THAT(values, ElementsAre(1));
    dropdown.SetValue(7);  // clamped
    // With three options the highest index is 2, so 7 becomes 2.
    EXPECT_EQ(dropdown.Value(), 2);
}

}  // namespace
