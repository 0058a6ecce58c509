#pragma once
#include "engine/core/Subscription.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Component.h"

namespace Engine {
class Image;
class PageSnapScrollView;
}  // namespace Engine

namespace Korvane::Delivery {

// One page dot: the current sprite while its page is the snapped page, the other sprite otherwise.
class ScrollSnapCurrentPageIndicator final : public Engine::Component {
public:
    // Editor fields.
    Engine::PageSnapScrollView* scrollSnap = nullptr;
    int page = 0;
    Engine::Image* image = nullptr;
    Engine::SpritePtr currentIndicator;
    Engine::SpritePtr nonSelectedIndicator;

    void OnPageChange(int shownPage);
    void SetSelected();
    void SetUnselected();

protected:
    void Start() override;
    void OnDestroy() override { pageChanges.Dispose(); }

private:
    Engine::Subscription pageChanges;
};

}  // namespace Korvane::Delivery
