#pragma once
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class Image;
struct PointerEventData;
}  // namespace Engine

namespace Korvane::Delivery::Views {

// A bar of section buttons whose sections are screens of their own, reached by segues that slide in the
// direction of the move; a horizontal swipe moves to the next or previous section, wrapping at both ends.
class NavigationBarView final : public AnimatedView {
public:
    static constexpr float DefaultSwipeSensitivity = 2.5f;

    // Editor fields: one entry per section in each list.
    std::vector<Engine::Image*> inactiveIcons;
    std::vector<Engine::Image*> activeIcons;
    std::vector<UISegue*> sectionSegues;
    std::vector<UIView*> sourceViews;
    std::vector<Engine::Button*> navButtons;
    float swipeSensitivity = DefaultSwipeSensitivity;

    void selectSection(int section);
    void selectNextPage();
    void selectPreviousPage();
    void showIconsForSection(int section);
    bool isAnimationDirectionLeft(int section) const;
    // The first touch ended, having moved by this much (pixels) in its last movement.
    void OnFirstTouchEnded(const Engine::PointerEventData& touch);

    int PreviousSection() const { return previousSection; }
    bool IsShowing() const { return isShowing; }

    void ViewWillAppear(UIView* sourceView) override;
    void ViewAppeared() override;
    void ViewWillDisappear() override;

protected:
    void Awake() override;
    void Start() override;

private:
    int SectionCount() const { return int(sectionSegues.size()); }

    int previousSection = 0;
    bool isShowing = false;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Views
