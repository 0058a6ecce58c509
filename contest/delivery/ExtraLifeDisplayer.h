#pragma once
#include "engine/core/Resolver.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace Engine {
class CanvasGroup;
class Image;
class Text;
}  // namespace Engine

namespace Korvane::Entity {
struct AudioGameConfig;
}
namespace Korvane::Gateway {
class IUserGateway;
}
namespace Korvane::Interactor {
class IPlayAudio;
class IShowToast;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class IMatchServiceGateway;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Interactor::Game {
class UseExtraLife;
}
namespace Korvane::Delivery {
class UIButton;
}

namespace Korvane::Delivery::Game {

// The extra-life offer: shown for five seconds of scaled time when the server asks; a tap only closes it, the
// decision (redeem after a tap, decline without one) goes out when the five seconds are over.
class ExtraLifeDisplayer final : public Engine::Component {
public:
    static constexpr float OfferSeconds = 5;
    static constexpr double FadeSeconds = 0.3;

    // Editor fields.
    UIButton* useLifeButton = nullptr;
    Engine::CanvasGroup* extraLivesPanel = nullptr;
    Engine::Image* oval = nullptr;
    Engine::Text* ovalText = nullptr;
    Engine::Text* extraLivesCounter = nullptr;

    struct Collaborators {
        Interactor::Game::UseExtraLife* useExtraLife = nullptr;
        Gateway::IUserGateway* userGateway = nullptr;
        const Entity::AudioGameConfig* audioGameConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Interactor::IShowToast* showToast = nullptr;
        Interactor::Communication::MicroServices::IMatchServiceGateway* match = nullptr;
        Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& found);

    void Show();
    void Countdown();
    void UseLife();

    bool UsedLife() const { return usedLife; }
    bool Offering() const { return !waiter.IsDisposed(); }
    // The ring's number: the seconds left rounded to the nearest whole number, halves to even.
    static int SecondsShown(float elapsed);

private:
    void Finish();
    void FadePanel(float alpha);
    void SetInteraction(bool state);

    Collaborators collaborators;
    bool usedLife = false;
    float length = OfferSeconds;
    float elapsed = 0;
    Engine::Subscription waiter;
    Engine::TweenPtr fade;
};

}  // namespace Korvane::Delivery::Game
