#pragma once
#include "engine/scene/Component.h"

namespace Engine {
class Animator;
class Image;
}  // namespace Engine

namespace Korvane::Delivery::ViewKit {

// The view framework's simple spinner: its image shows while the animator's "spinning" flag is set.
class UISpinner final : public Engine::Component {
public:
    Engine::Image* image = nullptr;
    Engine::Animator* animator = nullptr;

    void Show();
    void Hide();
    bool isActive() const;
};

}  // namespace Korvane::Delivery::ViewKit
