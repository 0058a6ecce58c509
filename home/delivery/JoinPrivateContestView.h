#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Subject.h"
#include "engine/scene/Component.h"
#include "home/delivery/PrivateGameDisplayer.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class Button;
class Component;
class GameObject;
class InputField;
class RectTransform;
class ScrollRect;
class Text;
class Transform;
}  // namespace Engine
namespace Korvane::Delivery {
class PopupTile;
class UIButtonState;
class UISpinner;
}  // namespace Korvane::Delivery
namespace Korvane::Interactor {
class IShowToast;
}
namespace Korvane::Interactor::Communication {
class RetrieveSubscribedPrivateGames;
}
namespace Korvane::Interactor::Game {
class JoinPrivateGame;
class SubscribeToPrivateGame;
}  // namespace Korvane::Interactor::Game
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}

namespace Korvane::Delivery::Dashboard {

// The private contests on the dashboard's contests page: one card per subscribed contest, rebuilt with every
// list, and the popup in which the player types a four-character entry code to subscribe to another.
class JoinPrivateContestView final : public Engine::Component {
public:
    static constexpr size_t PinLength = 4;
    enum ErrorCode { AlreadySubscribed = 1, EnteredWrongPin = 2, GameFinished = 3, GeneralError = 4 };

    // Editor fields.
    UIButtonState* joinNowButton = nullptr;
    Engine::Text* joinNowText = nullptr;
    Engine::InputField* entryCodeInput = nullptr;
    UISpinner* spinner = nullptr;
    Engine::Button* joinNewGameButton = nullptr;
    PopupTile* joinGamePopup = nullptr;
    Engine::GameObject* noJoinedGamesIcon = nullptr;
    Engine::Transform* subscribedGamesRoot = nullptr;
    Engine::ScrollRect* scrollRect = nullptr;
    Engine::Component* horizontalScroll = nullptr;  // the dashboard's page strip; none on its own
    Engine::GameObject* bottomDashboardBar = nullptr;
    Engine::Button* cancelButtonPopUp = nullptr;
    Engine::RectTransform* infoBoxOnTopOfTheList = nullptr;

    void Inject(Engine::Resolver& resolve) override;

    void SetupSubscribedGames(const std::optional<std::vector<Entity::GameInfoEntity>>& games);
    void OnEntryCodeEdit(const std::string& code);
    void ShowJoinGamePopup();
    void DismissPopUp();
    void OnCancelButtonClicked() { DismissPopUp(); }
    void RefreshSubscribedGames();
    void OnItemUnsubscribed();
    void ShowError(int errorCode);
    void Log(const std::string& message) const;
    void ClearCreatedItems();
    void JoinLobbyAsGameIsAlreadyJoinable(const Entity::GameInfoEntity& game);

    const Engine::Observable<std::vector<Entity::GameInfoEntity>>& OnGamesItemsCreated() const { return onGamesItemsCreated; }
    const std::vector<Engine::GameObject*>& CreatedItems() const { return createdItems; }
    std::vector<PrivateGameDisplayer*> Cards() const;

    // The code upper-cased letter by letter in ASCII; other bytes stay as they are, so the length never changes.
    static std::string UpperCaseCode(const std::string& code);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void JoinNow();
    void SetScrolling(bool enabled);

    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Interactor::IShowToast* showToast = nullptr;
    Interactor::Game::SubscribeToPrivateGame* subscribe = nullptr;
    Interactor::Game::JoinPrivateGame* joinPrivateGame = nullptr;
    Interactor::Communication::RetrieveSubscribedPrivateGames* retrieve = nullptr;
    const PrivateGameDisplayer::Factory* factory = nullptr;
    std::vector<Engine::GameObject*> createdItems;
    Engine::Subject<std::vector<Entity::GameInfoEntity>> onGamesItemsCreated;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Dashboard
