/*
 * Turns button clicks and swipes into section changes. Both end in selectSection, which sets up
 * the section's segue, runs it, and then records the new section and its icons. Requests count
 * only between ViewAppeared and ViewWillDisappear, when isShowing is true.
 */
#include "home/delivery/navigation/NavigationBarView.h"

#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "frame/delivery/views/UISegue.h"

namespace Korvane::Delivery::Views {

void NavigationBarView::Awake() {
    AnimatedView::Awake();
    for (size_t i = 0; i < navButtons.size(); ++i) {
        if (!navButtons[i]) continue;
        const int section = int(i);
        subscriptions.Add(navButtons[i]->OnClick().Subscribe([this, section] { selectSection(section); }));
    }
}

void NavigationBarView::Start() {
    AnimatedView::Start();
    if (auto* events = Engine::EventSystem::CurrentOrNull()) {
        subscriptions.Add(events->OnFirstPointerLifted().Subscribe(
            [this](const Engine::PointerEventData& touch) { OnFirstTouchEnded(touch); }));
    }
}

void NavigationBarView::OnFirstTouchEnded(const Engine::PointerEventData& touch) {
    // Leftward movement is negative and leads to the next page. With the default 2.5, a delta of
    // -3 moves on, while -2.5 or 2 does nothing.
    if (touch.delta.x < -swipeSensitivity) {
        selectNextPage();
    } else if (touch.delta.x > swipeSensitivity) {
        selectPreviousPage();
    }
}

void NavigationBarView::selectNextPage() {
    if (SectionCount() == 0) return;
    // Wraps at the end: with four sections, 3 + 1 reaches the count and gives 0, while 1 gives 2.
    selectSection(previousSection + 1 >= SectionCount() ? 0 : previousSection + 1);
}

void NavigationBarView::selectPreviousPage() {
    if (SectionCount() == 0) return;
    selectSection(previousSection - 1 < 0 ? SectionCount() - 1 : previousSection - 1);
}

void NavigationBarView::selectSection(int section) {
    // Choosing the current section again would run a segue from a screen to itself.
    if (section == previousSection || !isShowing) return;
    if (section < 0 || section >= SectionCount() || !sectionSegues[size_t(section)]) return;
    UISegue& segue = *sectionSegues[size_t(section)];
    // Direction and source view must be set before AnimatedSegue runs, and both are worked out
    // from previousSection while it still holds the section being left.
    segue.animatedTransitionType =
        isAnimationDirectionLeft(section) ? AnimatedTransitionType::pushLeft : AnimatedTransitionType::pushRight;
    segue.changedSourceView = previousSection < int(sourceViews.size()) ? sourceViews[size_t(previousSection)] : nullptr;
    AnimatedSegue(&segue);
    previousSection = section;
    showIconsForSection(section);
}

// The wrap cases come first because plain comparison would reverse them: with four sections, 3 to
// 0 continues left and 0 to 3 continues right. Otherwise a higher index pushes left.
bool NavigationBarView::isAnimationDirectionLeft(int section) const {
    const int last = SectionCount() - 1;
    if (section == last && previousSection == 0) return false;
    if (section == 0 && previousSection == last) return true;
    return previousSection < section;
}

void NavigationBarView::showIconsForSection(int section) {
    // Runs to the end of the longer list, with each list checked on its own, so their lengths may
    // differ.
    for (size_t i = 0; i < activeIcons.size() || i < inactiveIcons.size(); ++i) {
        const bool shown = int(i) == section;
        if (i < activeIcons.size() && activeIcons[i]) activeIcons[i]->Object().SetActive(shown);
        if (i < inactiveIcons.size() && inactiveIcons[i]) inactiveIcons[i]->Object().SetActive(!shown);
    }
}

void NavigationBarView::ViewWillAppear(UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    showIconsForSection(0);
}

void NavigationBarView::ViewAppeared() {
    AnimatedView::ViewAppeared();
    isShowing = true;
}

void NavigationBarView::ViewWillDisappear() {
    AnimatedView::ViewWillDisappear();
    isShowing = false;
}

}  // namespace Korvane::Delivery::Views
