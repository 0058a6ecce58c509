#pragma once
#include "engine/core/Lifetime.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"

namespace Engine {
class Button;
class Selectable;
}  // namespace Engine
namespace Korvane::Interactor {
class IShowToast;
}

namespace Korvane::Delivery::Settings {

// The hidden switch of the settings page: the fifth tap on its button reveals the tester tools (the overlay's
// canvas and its touch raycaster), says so in a toast, and hands the input over to `buttonToEnable`.
class EnableUserReports final : public Engine::Component {
public:
    static constexpr int TapsToEnable = 5;
    static constexpr const char* EnabledMessage = "You are now a tester!";

    Engine::Button* button = nullptr;
    Engine::Selectable* buttonToEnable = nullptr;
    Interactor::IShowToast* showToast = nullptr;
    int counter = 0;

    void Inject(Engine::Resolver& resolve) override;
    void Start() override;
    void OnDestroy() override;
    void EnableReports();

private:
    void OnTap();

    Engine::Subscription tap;
    Engine::Lifetime life;
};

}  // namespace Korvane::Delivery::Settings
