#pragma once
#include <vector>

#include "engine/core/Subscription.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class ScrollRect;
}
namespace Korvane::Delivery {
class UICellAppearing;
}

namespace Korvane::Delivery::Views {

// The how-to-play screen: cells that animate in as they come fully on screen, starting 0.7 s after the screen
// appears from its top; its back control leads to the settings.
class HowToPlayView final : public AnimatedView {
public:
    static constexpr double FirstCellsSeconds = 0.7;

    // Editor fields.
    UISegue* segueToSettings = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    std::vector<UICellAppearing*> appearingCells;

    void UpdateCells();
    void OnScroll(Engine::Vector2 position);
    void Bn_Back();

    void ViewWillAppear(UIView* sourceView) override;
    void AnimateOut() override;

private:
    Engine::Subscription firstCells;
};

}  // namespace Korvane::Delivery::Views
