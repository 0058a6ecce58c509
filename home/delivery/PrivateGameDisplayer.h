#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subscription.h"
#include "engine/media/Sprite.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Color.h"
#include "engine/scene/Component.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class GameObject;
class IClock;
class IWebAddressOpener;
class Image;
class RawImage;
class Text;
}  // namespace Engine
namespace Korvane::Interactor {
class AutoJoinLobbyWhenOpenedFromNotification;
class GetGameMedia;
class IShowDialog;
class IShowToast;
}  // namespace Korvane::Interactor
namespace Korvane::Interactor::Communication::MicroServices {
class INotificationServiceGateway;
}
namespace Korvane::Interactor::Game {
class JoinPrivateGame;
class SubscribeToPrivateGame;
}  // namespace Korvane::Interactor::Game

namespace Korvane::Delivery::Dashboard {

class JoinPrivateContestView;

// The card of one subscribed private contest: normal while scheduled (or sponsored with its cover picture),
// live while the server says its lobby is open or it is starting, when a tap joins it under its tenant. A
// lobby-opened or contest-starting notification for its contest re-runs its set-up; it never animates.
class PrivateGameDisplayer final : public Engine::Component {
public:
    // Copies of the card template, each injected as it is made.
    class Factory {
    public:
        explicit Factory(Engine::PrefabPtr cardTemplate = nullptr) : cardTemplate(std::move(cardTemplate)) {}
        // A copy under `parent`, active, injected and awake; none without a template.
        PrivateGameDisplayer* Create(Engine::GameObject& parent) const;

    private:
        Engine::PrefabPtr cardTemplate;
    };

    // Editor fields shared with the public card.
    Engine::Text* prizeLabel = nullptr;
    Engine::GameObject* liveBg = nullptr;
    Engine::GameObject* normalBg = nullptr;
    Engine::GameObject* sponsoredGame = nullptr;
    Engine::RawImage* sponsoredBg = nullptr;
    Engine::Text* sponsoredGameTime = nullptr;
    Engine::GameObject* prizeTextParent = nullptr;
    Engine::Text* nextGame = nullptr;
    Engine::GameObject* nextGameParent = nullptr;
    Engine::Text* consolationPrize = nullptr;
    std::vector<Engine::Color> cashPrizeGradients;
    std::vector<Engine::Color> textPrizeGradients;
    std::vector<Engine::Text*> prizeTextLayers;
    Engine::GameObject* tapToPlay = nullptr;
    Engine::GameObject* liveNow = nullptr;
    // The private card's own.
    Engine::GameObject* nextGameTitle = nullptr;
    Engine::Image* titleBackground = nullptr;
    Engine::SpritePtr backgroundForNormalGameTitle;
    Engine::SpritePtr backgroundForLiveGameTitle;
    Engine::Text* titleName = nullptr;
    Engine::Text* titleNameForSponsoredGame = nullptr;
    Engine::Button* moreInfoButton = nullptr;
    Engine::Button* moreInfoFromSponsoredGameButton = nullptr;
    Engine::Button* unsubscribeButton = nullptr;
    Engine::Button* unsubscribeButtonInSponsoredGame = nullptr;
    Engine::Button* playGameButton = nullptr;
    // The page that lists the card; told when the player confirms an unsubscription.
    JoinPrivateContestView* contestView = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    struct Collaborators {
        Interactor::IShowToast* showToast = nullptr;
        Interactor::IShowDialog* showDialog = nullptr;
        Interactor::GetGameMedia* getGameMedia = nullptr;  // none: no cover pictures
        Interactor::AutoJoinLobbyWhenOpenedFromNotification* autoJoin = nullptr;  // none: no automatic join
        Interactor::Game::SubscribeToPrivateGame* subscribe = nullptr;
        Interactor::Game::JoinPrivateGame* joinPrivateGame = nullptr;
        Interactor::Communication::MicroServices::INotificationServiceGateway* notifications = nullptr;
        Engine::IWebAddressOpener* opener = nullptr;  // none: the more-info buttons do nothing
        const Engine::IClock* clock = nullptr;
    };
    void Setup(const Collaborators& collaborators);

    void SetUp(const Entity::GameInfoEntity& game, std::function<void(const Entity::GameInfoEntity&)> callbackIfHasJoinableGame);
    void Show();
    void ShowNormalGame(const Entity::GameInfoEntity& game);
    void ShowLiveGame(const Entity::GameInfoEntity& game);
    void SetupSponsoredGame(Engine::SpritePtr picture, const Entity::GameInfoEntity& game);
    void SetNextGamePrizes(const Entity::GameInfoEntity& game);
    void SetButtonBackToNormalWhenCantJoinGameAnymore(const Entity::GameInfoEntity& game);
    void Unsubscribe(const Entity::GameInfoEntity& game);
    void UpdateStateFromNotification(const std::optional<Entity::GameInfoEntity>& game);
    void OnLiveGameButtonClicked();
    void JoinGameAndMoveToGameScene();
    void AnimateToDisappear();

    const std::optional<Entity::GameInfoEntity>& GameInfo() const { return gameInfo; }
    bool IsLive() const { return live; }
    static bool IsLiveStatus(const Entity::GameInfoEntity& game);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OpenMoreInfo() const;
    void WireNormalButtons(const Entity::GameInfoEntity& game);

    Collaborators c;
    std::optional<Entity::GameInfoEntity> gameInfo;
    bool hasPlayedAlertSound = false;
    bool live = false;
    Engine::Subscription moreInfoButtonClickStream;
    Engine::Subscription moreInfoFromSponsoredGameButtonOnClickStream;
    Engine::Subscription unsubscribeButtonClickStream;
    Engine::Subscription unsubscribeButtonInSponsoredGameClickStream;
    Engine::Subscription backToNormalTimer;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Dashboard
