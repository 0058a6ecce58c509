/*
 * Swaps a dot's sprite when the scroll view reports a page: back to the unselected one first, then
 * to the selected one if the number equals its own.
 */
#include "home/delivery/navigation/ScrollSnapCurrentPageIndicator.h"

#include "engine/ui/Image.h"
#include "engine/ui/PageSnapScrollView.h"

namespace Korvane::Delivery {

void ScrollSnapCurrentPageIndicator::Start() {
    if (scrollSnap) pageChanges = scrollSnap->OnPageChanged().Subscribe([this](int shown) { OnPageChange(shown); });
    // Comes last, so the dot leaves Start unselected.
    SetUnselected();
}

void ScrollSnapCurrentPageIndicator::OnPageChange(int shownPage) {
    SetUnselected();
    if (shownPage == page) SetSelected();
}

void ScrollSnapCurrentPageIndicator::SetSelected() {
    if (image) image->SetSprite(currentIndicator);
}

void ScrollSnapCurrentPageIndicator::SetUnselected() {
    if (image) image->SetSprite(nonSelectedIndicator);
}

}  // namespace Korvane::Delivery
