#pragma once
#include <vector>

#include "engine/scene/Component.h"

namespace Engine {
class RectTransform;
}

namespace Korvane::Delivery {

// Lays pages side by side, one page width (1242 units) apart, and can slide one page in while the shown one
// slides out to either side.
class HorizontalPageNavigator final : public Engine::Component {
public:
    static constexpr float PageWidth = 1242;
    static constexpr double MoveSeconds = 0.2;

    // Editor fields.
    std::vector<Engine::RectTransform*> pages;

    void GoToDefaultView();
    void GoToPage(int id, bool slideLeft, bool snap);
    void AnimatePage(int id, bool arrive, bool moveLeft, bool snap);
    int CurrentPageId() const { return currentPageId; }

protected:
    void Start() override { GoToDefaultView(); }

private:
    int currentPageId = -1;
};

}  // namespace Korvane::Delivery
