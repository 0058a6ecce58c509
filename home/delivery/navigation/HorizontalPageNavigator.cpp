/*
 * Moves pages by their local x. GoToDefaultView puts page i at 1242 * i, so page 2 sits at 2484;
 * GoToPage then brings one page to 0 and sends the current one to -1242 or 1242.
 */
#include "home/delivery/navigation/HorizontalPageNavigator.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"

namespace Korvane::Delivery {

void HorizontalPageNavigator::GoToDefaultView() {
    // With -1 no page counts as current, so the first GoToPage moves nothing out and even page 0
    // is accepted.
    currentPageId = -1;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (pages[i]) pages[i]->SetLocalPosition({PageWidth * float(i), 0, 0});
    }
}

void HorizontalPageNavigator::GoToPage(int id, bool slideLeft, bool snap) {
    if (id < 0 || id >= int(pages.size()) || id == currentPageId) return;
    AnimatePage(id, true, slideLeft, snap);
    if (currentPageId >= 0) AnimatePage(currentPageId, false, slideLeft, snap);
    currentPageId = id;
}

void HorizontalPageNavigator::AnimatePage(int id, bool arrive, bool moveLeft, bool snap) {
    if (id < 0 || id >= int(pages.size()) || !pages[size_t(id)]) return;
    Engine::RectTransform& page = *pages[size_t(id)];
    // The direction matters only to the leaving page; an arriving one heads for 0 from wherever it
    // stands.
    const float x = arrive ? 0 : (moveLeft ? -PageWidth : PageWidth);
    if (snap) {
        Engine::Vector3 position = page.LocalPosition();
        position.x = x;
        page.SetLocalPosition(position);
        return;
    }
    Engine::Tweens::LocalMoveX(page, x, MoveSeconds);
}

}  // namespace Korvane::Delivery
