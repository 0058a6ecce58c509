#pragma once
#include <vector>

#include "engine/core/Subscription.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace Engine

namespace Korvane::Delivery::Views {

// The rules screen: back to the settings; its text groups are laid out again once it has appeared, so that
// texts of any length sit right on the first display.
class RulesView final : public AnimatedView {
public:
    // Editor fields.
    UISegue* segueToSettingsView = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::Button* backButton = nullptr;
    std::vector<Engine::RectTransform*> viewLayoutGroups;

    void Bn_Back();
    void ViewWillAppear(UIView* sourceView) override;
    void ViewAppeared() override;

protected:
    void Start() override;

private:
    Engine::Subscription backTaps;
};

}  // namespace Korvane::Delivery::Views
