#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/delivery/views/AnimatedView.h"
#include "home/entity/Prize.h"

namespace Engine {
class RawImage;
class Text;
}  // namespace Engine
namespace Korvane::Gateway {
class IAvatarGateway;
}
namespace Korvane::Delivery {
class ShareNatively;
}

namespace Korvane::Delivery::Views {

class UISegue;

// The weekly prize-won screen: the player's avatar, the prize, the week's victories and a share of the win.
class PrizeWonView final : public AnimatedView {
public:
    static constexpr const char* ShareTemplate =
        "I won {0} in Korvane, the biggest live game of Rock, Paper, Scissors! Download Korvane now and jump into "
        "the action with a chance to win big rewards! ";

    // Editor fields.
    Engine::RawImage* avatar = nullptr;
    std::vector<Engine::Text*> prize;
    Engine::Text* victoriesStat = nullptr;
    ShareNatively* share = nullptr;
    UISegue* segueToDash = nullptr;
    // The address of the app's download page that ends the share text (deployment data).
    std::string downloadPageUrl;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IAvatarGateway* avatarGateway) { this->avatarGateway = avatarGateway; }

    void SetPrize(const std::shared_ptr<Entity::Prize>& prize);
    void BnContinue();
    void ViewWillAppear(UIView* sourceView) override;

    static std::string ShareText(const std::string& prizeDescription, const std::string& downloadPageUrl);

private:
    Gateway::IAvatarGateway* avatarGateway = nullptr;
};

}  // namespace Korvane::Delivery::Views
