/*
 * Redraws the whole bar on each page change. OnPageChanged first lets Reset return all entries to
 * their normal look, then picks out the entry at the page's index; the order matters because Reset
 * touches that entry too.
 */
#include "home/delivery/navigation/HighlightBottomPanelPage.h"

#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Korvane::Delivery {

namespace {
// Gives null for an index outside the list, so page -1 or lists of unequal length are simply
// skipped.
template <class T>
T* At(const std::vector<T*>& items, int index) {
    return index >= 0 && index < int(items.size()) ? items[size_t(index)] : nullptr;
}
}  // namespace

void HighlightBottomPanelPage::OnPageChanged(int page) {
    currentPage = page;
    Reset();
    // The sprite list has its own bound: with five icons and four highlighted sprites, page 4
    // keeps its normal sprite.
    if (Engine::Image* icon = At(PageIcons, page); icon && page < int(IconsHighlighted.size())) {
        icon->SetSprite(IconsHighlighted[size_t(page)]);
    }
    if (Engine::RectTransform* rect = At(PageIconsTransform, page)) AnimateUp(*rect);
    if (Engine::Text* title = At(titleText, page)) title->SetColor(TextHighlightColor);
}

void HighlightBottomPanelPage::Reset() {
    for (size_t i = 0; i < PageIcons.size(); ++i) {
        if (PageIcons[i] && i < IconsNormal.size()) PageIcons[i]->SetSprite(IconsNormal[i]);
    }
    for (Engine::RectTransform* rect : PageIconsTransform) {
        if (rect) Engine::Tweens::AnchorPosY(*rect, LoweredY, MoveSeconds)->SetEase(Engine::Ease::InSine);
    }
    for (Engine::Text* title : titleText) {
        if (title) title->SetColor(TextNormalColor);
    }
}

// Started after the lowering of Reset, so on the page's own icon this tween has the last word.
void HighlightBottomPanelPage::AnimateUp(Engine::RectTransform& icon) {
    Engine::Tweens::AnchorPosY(icon, RaisedY, MoveSeconds)->SetEase(Engine::Ease::OutSine);
}

}  // namespace Korvane::Delivery
