#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/core/Lifetime.h"
#include "engine/scene/Component.h"
#include "home/interactor/IRefreshable.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class ICheckConnectionGateway;
class IUserGateway;
}  // namespace Korvane::Gateway
namespace Korvane::Interactor {
class IShowToast;
class SetMarketingMessages;
}  // namespace Korvane::Interactor

namespace Korvane::Delivery {
class UITweenedToggle;
}

namespace Korvane::Delivery::Settings {

// The marketing-consent switch: moves at once when tapped and moves back, with a toast, when the server
// refuses; follows every new profile record.
class MarketingToggle final : public Engine::Component, public Interactor::IRefreshable {
public:
    static constexpr const char* FailureText = "Server error, could not change marketing messages.";

    // Editor fields.
    Delivery::UITweenedToggle* marketingToggle = nullptr;
    Engine::Button* marketingButton = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::SetMarketingMessages& setMarketing, Gateway::IUserGateway& users,
               Interactor::IShowToast& toast, Gateway::ICheckConnectionGateway& connection);
    void ToggleMarketingMessages();
    void Refresh() override;

private:
    Interactor::SetMarketingMessages* setMarketingMessages = nullptr;
    Gateway::IUserGateway* userGateway = nullptr;
    Interactor::IShowToast* showToast = nullptr;
    Gateway::ICheckConnectionGateway* checkConnection = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Settings
