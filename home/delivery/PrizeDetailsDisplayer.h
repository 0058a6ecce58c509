#pragma once
#include <string>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/ObjectRef.h"
#include "home/delivery/PrizeDetailsForScreen.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class CanvasGroup;
class IClock;
class RectTransform;
class Text;
}  // namespace Engine
namespace Korvane::Delivery::General {
class UrlButton;
}

namespace Korvane::Delivery::Views {

class AnimatedViewElement;

// The prize-details panel over the dashboard (with the schedule line) and the lobby (with a countdown to the
// start): both prizes with their descriptions, the runners-up count and the terms and read-more links. It
// starts transparent; FadeIn and FadeOut toggle it. Server texts show literally.
class PrizeDetailsDisplayer final : public Engine::Component {
public:
    static constexpr const char* CountdownPlaceholder = "-- : --";
    static constexpr const char* RunnersUp = " RUNNERS UP";

    // Editor fields.
    std::vector<Engine::Text*> FirstPlacePrice;
    std::vector<Engine::Text*> ConsolationPrice;
    Engine::Text* FirstPlaceDescription = nullptr;
    Engine::Text* ConsolationDescription = nullptr;
    Engine::Text* countdown = nullptr;
    Engine::Text* NextGameText = nullptr;
    Engine::Text* RunnersUpLabel = nullptr;
    General::UrlButton* TermsAndConditionsButton = nullptr;
    General::UrlButton* ReadMoreAboutThePrize = nullptr;
    Engine::GameObject* mainDivider = nullptr;
    Engine::GameObject* consolDivider = nullptr;
    Engine::GameObject* countdownParent = nullptr;
    Engine::GameObject* nextGameBarParent = nullptr;
    Engine::RectTransform* layoutGroup = nullptr;
    Engine::CanvasGroup* holder = nullptr;
    Engine::Button* backButton = nullptr;
    std::vector<Engine::ObjectRef<AnimatedViewElement>> animatedElements;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Engine::IClock& clock);

    void Setup(PrizeDetailsForScreen forScreen, const Entity::GameInfoEntity& game);
    void FadeIn();
    void FadeOut();
    void ForceAnimatePrizeDetailsIn();
    void ForceAnimatePrizeDetailsOut();

    // "mm:ss" of what is left until `target`: the minutes and seconds components, hours dropped.
    static std::string CountdownText(Engine::TimeSpan left);

protected:
    void Awake() override;

private:
    void DashboardSetup(const Entity::GameInfoEntity& game);
    void LobbySetup(const Entity::GameInfoEntity& game);
    void SetupForGameFinished();
    void TextPrizesSetup(const Entity::GameInfoEntity& game);
    void ShowCountdown(const Entity::GameInfoEntity& game);

    const Engine::IClock* clock = nullptr;
    Engine::Subscription countdownTicks;
};

}  // namespace Korvane::Delivery::Views
