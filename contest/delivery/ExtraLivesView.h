#pragma once
#include "frame/delivery/views/AnimatedView.h"

namespace Engine {
class Button;
}

namespace Korvane::Delivery::Game {

// A screen about extra lives; its back button returns to the dashboard.
class ExtraLivesView final : public Views::AnimatedView {
public:
    // Editor fields.
    Views::UISegue* segueToDashboardView = nullptr;
    Engine::Button* backButton = nullptr;

    void BackToDash();

protected:
    void Awake() override;
};

}  // namespace Korvane::Delivery::Game
