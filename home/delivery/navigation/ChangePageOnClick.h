#pragma once
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class PageSnapScrollView;
}  // namespace Engine

namespace Korvane::Delivery {

// Page buttons of a paging scroll view: button i moves the view to page i.
class ChangePageOnClick final : public Engine::Component {
public:
    // Editor fields.
    Engine::PageSnapScrollView* scroll = nullptr;
    std::vector<Engine::Button*> buttons;

protected:
    void Start() override;

private:
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery
