#pragma once
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Korvane::Delivery {
class ScrollRectNested;
}

namespace Korvane::Delivery {

// Sends every page's vertical scroll view but the shown one back to its top 0.3 s after the last page change,
// so that a page the player returns to starts at its top.
class ResetPageScrollOnPageChanged final : public Engine::Component {
public:
    static constexpr double ResetSeconds = 0.3;

    // Editor fields.
    std::vector<ScrollRectNested*> scrolls;
    int lastPage = 0;

    void OnPageChanged(int page);
    void OnDifferentPageSelected(int page);
    void ResetAllScrollsButThis(int page);

protected:
    void Start() override;

private:
    Engine::Subscription finishPageAnimationChangedStream;
};

}  // namespace Korvane::Delivery
