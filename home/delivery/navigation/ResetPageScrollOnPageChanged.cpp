/*
 * Waits 0.3 s after a page change, then scrolls the other pages to their top. OnPageChanged
 * ignores a repeat of the same page.
 */
#include "home/delivery/navigation/ResetPageScrollOnPageChanged.h"

#include "engine/core/MainLoop.h"
#include "frame/delivery/lists/ScrollRectNested.h"

namespace Korvane::Delivery {

void ResetPageScrollOnPageChanged::Start() {
    if (lastPage != 0) {
        OnDifferentPageSelected(0);
        lastPage = 0;
    }
}

void ResetPageScrollOnPageChanged::OnPageChanged(int page) {
    if (page == lastPage) return;
    OnDifferentPageSelected(page);
    lastPage = page;
}

void ResetPageScrollOnPageChanged::OnDifferentPageSelected(int page) {
    // Replaces the pending timer: going from page 0 to 1 to 2 within 0.3 s resets once, sparing
    // only page 2.
    finishPageAnimationChangedStream.Dispose();
    finishPageAnimationChangedStream = Engine::MainLoop::Current().GetScheduler().After(
        ResetSeconds, [this, page] { ResetAllScrollsButThis(page); }, Engine::TimeKind::Game, &Life());
}

void ResetPageScrollOnPageChanged::ResetAllScrollsButThis(int page) {
    for (size_t i = 0; i < scrolls.size(); ++i) {
        // A normalized position of 1 is the top of the scroll view.
        if (int(i) != page && scrolls[i]) scrolls[i]->SetVerticalNormalizedPosition(1);
    }
}

}  // namespace Korvane::Delivery
