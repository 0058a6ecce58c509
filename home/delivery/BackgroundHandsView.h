#pragma once
#include <vector>

#include "engine/scene/Component.h"
#include "home/delivery/IShowBackgroundHands.h"

namespace Korvane::Delivery {
class ParticleFader;
}

namespace Korvane::Delivery::Views {

// Fades its particle effects in or out together; a second Show or Hide in a row does nothing.
class BackgroundHandsView final : public Engine::Component, public IShowBackgroundHands {
public:
    // Editor fields.
    std::vector<ParticleFader*> faders;

    void Show() override;
    void Hide() override;
    bool IsShown() const { return isShown; }

private:
    void FadeAll(bool show);

    bool isShown = false;
};

}  // namespace Korvane::Delivery::Views
