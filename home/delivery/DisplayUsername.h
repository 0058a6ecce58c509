#pragma once
#include <string>

#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"

namespace Engine {
class Text;
}
namespace Korvane::Gateway {
class IAccountGateway;
class IUserGateway;
}  // namespace Korvane::Gateway

namespace Korvane::Delivery {

// The player's display name: at once when signed in, then after every profile update.
class DisplayUsername final : public Engine::Component {
public:
    Engine::Text* usernameText = nullptr;  // editor field

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IUserGateway& userGateway, Gateway::IAccountGateway& accountGateway);

private:
    void Show(const std::string& name);

    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery
