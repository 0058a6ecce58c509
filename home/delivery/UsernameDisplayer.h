#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}
namespace Korvane::Gateway {
class IUserGateway;
}

namespace Korvane::Delivery::General {

// The player's display name, shown from the first profile update on (nothing before it).
class UsernameDisplayer final : public Engine::Component {
public:
    Engine::Text* username = nullptr;  // editor field

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IUserGateway& userGateway);

private:
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::General
