#pragma once
#include <optional>
#include <vector>

#include "engine/core/Subscription.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Component.h"
#include "engine/scene/Color.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class IClock;
class Image;
class RectTransform;
class Text;
}  // namespace Engine
namespace Korvane::Entity {
class AudioConfig;
}
namespace Korvane::Interactor {
class AutoJoinLobbyWhenOpenedFromNotification;
class GetGameMedia;
class IPlayAudio;
class RetrieveUpcomingPublicGame;
}  // namespace Korvane::Interactor
namespace Korvane::Delivery {
class UISpinner;
}
namespace Korvane::Delivery::Views {
class DashboardView;
class PrizeDetailsDisplayer;
}  // namespace Korvane::Delivery::Views

namespace Korvane::Delivery::Dashboard {

class LastWinnerDisplayer;

// The card of the next public contest on the dashboard's first page: a spinner while no valid contest is
// known, the normal look with the schedule line (the lobby opening) and the prizes (a sponsored layer when the
// contest has a cover picture), and the live look from the lobby opening until 5 s before the start, which
// also takes the one automatic join after a start. Server texts show literally.
class LiveGameDisplayer final : public Engine::Component {
public:
    static constexpr double InfoDelaySeconds = 0.4;
    static constexpr double BackFromDetailsDelaySeconds = 0.2;
    static constexpr float LiveMoveX = 1400;
    static constexpr const char* RunnersUp = " RUNNERS UP ";

    // Editor fields.
    Engine::RectTransform* prizeLabel = nullptr;
    Engine::GameObject* liveBg = nullptr;
    Engine::GameObject* normalBg = nullptr;
    Engine::GameObject* sponsoredGame = nullptr;
    Engine::Image* sponsoredBg = nullptr;
    Engine::Text* sponsoredGameTime = nullptr;
    Engine::Button* sponsoredInfoButton = nullptr;
    Engine::GameObject* prizeTextParent = nullptr;
    Engine::Button* infoButton = nullptr;
    Engine::Text* nextGame = nullptr;
    Engine::GameObject* nextGameParent = nullptr;
    Engine::Text* consolationPrize = nullptr;
    std::vector<Engine::Text*> prizeTextLayers;
    std::vector<Engine::Color> cashPrizeGradients;
    std::vector<Engine::Color> textPrizeGradients;
    Engine::GameObject* tapToPlay = nullptr;
    Engine::GameObject* liveNow = nullptr;
    Engine::GameObject* normalDust = nullptr;
    Engine::GameObject* liveDust = nullptr;
    LastWinnerDisplayer* lastWinnerDisplayer = nullptr;
    Views::PrizeDetailsDisplayer* prizeDetailsDisplayer = nullptr;
    Engine::Button* backFromDetailsButton = nullptr;
    Views::DashboardView* dashboardView = nullptr;
    UISpinner* viewSpinner = nullptr;
    // The object the card shows and hides (its own object when none).
    Engine::GameObject* card = nullptr;

    // Set by the dashboard while it is shown.
    bool IsVisible = false;

    struct Collaborators {
        Interactor::RetrieveUpcomingPublicGame* retrieveUpcomingPublicGame = nullptr;
        const Entity::AudioConfig* audioConfig = nullptr;
        Interactor::IPlayAudio* playAudio = nullptr;
        Interactor::GetGameMedia* getGameMedia = nullptr;
        Interactor::AutoJoinLobbyWhenOpenedFromNotification* autoJoin = nullptr;
        const Engine::IClock* clock = nullptr;
    };
    void Inject(Engine::Resolver& resolve) override;
    void Setup(const Collaborators& collaborators);

    void SetUp(const std::optional<Entity::GameInfoEntity>& game);
    void Show();
    void Hide();
    void ShowNormalGame(const Entity::GameInfoEntity& game);
    void SetupSponsoredGame(const Engine::SpritePtr& picture, const Entity::GameInfoEntity& game);
    void SetNextGamePrizes(const Entity::GameInfoEntity& game);
    void ShowLiveGame(const Entity::GameInfoEntity& game);
    void AnimateToLive(const Entity::GameInfoEntity& game);
    void SetButtonBackToNormalWhenCantJoinGameAnymore(const Entity::GameInfoEntity& game);
    void ShowPrizeDetails(const std::optional<Entity::GameInfoEntity>& game);

    bool HasPlayedAlertSound() const { return hasPlayedAlertSound; }
    // The runners-up line of the card for a contest (empty without runners-up).
    static std::string RunnersUpText(const Entity::GameInfoEntity& game);

protected:
    void Start() override;

private:
    Engine::GameObject& Card();
    std::string ScheduleLine(const Entity::GameInfoEntity& game) const;
    void After(double seconds, std::function<void()> action);

    Collaborators c;
    bool started = false;
    bool hasPlayedAlertSound = false;
};

}  // namespace Korvane::Delivery::Dashboard
