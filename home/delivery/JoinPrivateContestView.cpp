/*
 * Shows the private contests a player has subscribed to and lets them enter a code for another.
 * Retrieved lists arrive through OnRetrieved and rebuild all cards in SetupSubscribedGames. The
 * popup runs from ShowJoinGamePopup through OnEntryCodeEdit to JoinNow, whose result enters the
 * game, refreshes the list or shows an error. Inject has to come before Awake, since Awake
 * subscribes to the retriever only if it is already set.
 */
#include "home/delivery/JoinPrivateContestView.h"

#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/PopupTile.h"
#include "home/interactor/JoinPrivateGame.h"
#include "home/interactor/RetrieveSubscribedPrivateGames.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "server/gateway/GameEntityOperations.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Dashboard {

namespace {
constexpr Engine::TaggedLog ClassLog{"JoinPrivateContestView"};
using Ui = Entity::Telemetry::TelemetryEventType;
using Result = Interactor::Game::SubscribeToPrivateGame::SubscribeResult;
}  // namespace

// Changes only the ASCII letters a to z, whatever the locale. Bytes of multi-byte UTF-8 characters
// fall outside that range, so "ab1é" becomes "AB1é" and the number of code points stays the same.
std::string JoinPrivateContestView::UpperCaseCode(const std::string& code) {
    std::string out = code;
    for (char& ch : out) {
        if (ch >= 'a' && ch <= 'z') ch = char(ch - 'a' + 'A');
    }
    return out;
}

void JoinPrivateContestView::Inject(Engine::Resolver& resolve) {
    reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    showToast = &resolve.Get<Interactor::IShowToast>();
    subscribe = &resolve.Get<Interactor::Game::SubscribeToPrivateGame>();
    joinPrivateGame = &resolve.Get<Interactor::Game::JoinPrivateGame>();
    retrieve = &resolve.Get<Interactor::Communication::RetrieveSubscribedPrivateGames>();
    // The factory alone is optional; without it the list is handled but no cards are made.
    factory = resolve.TryGet<PrivateGameDisplayer::Factory>();
}

void JoinPrivateContestView::Awake() {
    if (retrieve) {
        retrieve->OnRetrieved()
            .Subscribe(Life().Guard([this](const std::vector<Entity::GameInfoEntity>& games) { SetupSubscribedGames(games); }))
            .AddTo(subscriptions);
    }
    if (entryCodeInput) {
        entryCodeInput->SetCharacterLimit(int(PinLength));
        entryCodeInput->OnValueChanged()
            .Subscribe(Life().Guard([this](const std::string& code) { OnEntryCodeEdit(code); }))
            .AddTo(subscriptions);
    }
    // Shows the list the retriever already holds, since the subscription above only brings later
    // ones.
    if (retrieve) SetupSubscribedGames(retrieve->GameList());
    if (joinNewGameButton) {
        joinNewGameButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ShowJoinGamePopup(); })).AddTo(subscriptions);
    }
    if (joinNowButton) {
        joinNowButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { JoinNow(); })).AddTo(subscriptions);
    }
    if (cancelButtonPopUp) {
        cancelButtonPopUp->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { DismissPopUp(); })).AddTo(subscriptions);
    }
    // Run once by hand so that the join button matches the starting text before the first edit.
    OnEntryCodeEdit(entryCodeInput ? entryCodeInput->GetText() : std::string());
}

void JoinPrivateContestView::OnDestroy() { subscriptions.Dispose(); }

std::vector<PrivateGameDisplayer*> JoinPrivateContestView::Cards() const {
    std::vector<PrivateGameDisplayer*> cards;
    for (Engine::GameObject* item : createdItems) {
        if (auto* card = item->GetComponentInChildren<PrivateGameDisplayer>(true)) cards.push_back(card);
    }
    return cards;
}

// The pointers are dropped along with the objects, so Cards() never walks over destroyed items.
void JoinPrivateContestView::ClearCreatedItems() {
    for (Engine::GameObject* item : createdItems) Engine::GameObject::Destroy(item);
    createdItems.clear();
}

void JoinPrivateContestView::SetupSubscribedGames(const std::optional<std::vector<Entity::GameInfoEntity>>& games) {
    ClearCreatedItems();
    // No list and an empty list are treated alike: the old cards are gone, the icon shows, and
    // onGamesItemsCreated is not raised.
    const bool none = !games || games->empty();
    if (noJoinedGamesIcon) noJoinedGamesIcon->SetActive(none);
    if (none) return;
    for (size_t i = 0; i < games->size(); ++i) {
        const Entity::GameInfoEntity& game = (*games)[i];
        if (!factory || !subscribedGamesRoot) break;
        PrivateGameDisplayer* card = factory->Create(subscribedGamesRoot->Object());
        if (!card) break;
        Engine::GameObject& root = card->Object();
        root.GetTransform().SetLocalScale({1, 1, 1});
        // Cards start at position 1 because the info box is moved to 0 below; two games take
        // positions 1 and 2.
        root.SetSiblingIndex(i + 1);
        Log("SETTING FROM ENDPOINT:  " + Gateway::GameEntityOperations::ToString(game));
        // Set before SetUp, so the card can already reach this view while it is being filled.
        card->contestView = this;
        card->SetUp(game, [](const Entity::GameInfoEntity&) {});
        createdItems.push_back(&root);
    }
    if (joinNewGameButton) joinNewGameButton->Object().SetSiblingIndex(games->size());
    // Raised once the cards are in createdItems, so a listener can call Cards() and find the new
    // ones.
    onGamesItemsCreated.OnNext(*games);
    if (infoBoxOnTopOfTheList) infoBoxOnTopOfTheList->Object().SetSiblingIndex(0);
    if (scrollRect) {
        // The scroll position is set a frame later, after this rebuild has finished. The scroll
        // rect may be gone by then, so it is held through an ObjectRef and looked up again.
        Engine::ObjectRef<Engine::ScrollRect> list(scrollRect);
        Engine::MainLoop::Current().GetScheduler().NextFrame(
            [list] {
                if (Engine::ScrollRect* s = list.Get()) s->SetVerticalNormalizedPosition(1);
            },
            &Life());
    }
}

void JoinPrivateContestView::OnEntryCodeEdit(const std::string& code) {
    const std::string upper = UpperCaseCode(code);
    // Written back without notifying, as a notification would call this handler again. Typing "ab"
    // leaves "AB" in the field.
    if (entryCodeInput && entryCodeInput->GetText() != upper) entryCodeInput->SetTextWithoutNotify(upper);
    // Counts code points, not bytes, so the limit means characters even for non-ASCII input. One
    // character too few or too many keeps the button disabled.
    if (joinNowButton) joinNowButton->SetInteractable(Engine::InputField::CountCodePoints(upper) == PinLength);
}

void JoinPrivateContestView::SetScrolling(bool enabled) {
    if (scrollRect) scrollRect->SetEnabled(enabled);
    if (horizontalScroll) horizontalScroll->SetEnabled(enabled);
}

void JoinPrivateContestView::ShowJoinGamePopup() {
    // Stops a list that is still gliding before scrolling is switched off under the popup.
    if (scrollRect) scrollRect->StopMovement();
    SetScrolling(false);
    if (bottomDashboardBar) bottomDashboardBar->SetActive(false);
    if (joinGamePopup) joinGamePopup->Show();
    if (joinNowButton) joinNowButton->SetInteractable(true);
    // JoinNow hides the label and shows the spinner, and its success paths leave them so. They are
    // put back here for the next attempt.
    if (spinner) spinner->HideSpinner();
    if (joinNowText) joinNowText->SetEnabled(true);
}

void JoinPrivateContestView::DismissPopUp() {
    SetScrolling(true);
    if (bottomDashboardBar) bottomDashboardBar->SetActive(true);
    // Clears the code, so the popup opens empty the next time.
    if (entryCodeInput) entryCodeInput->SetText("");
    if (joinGamePopup) joinGamePopup->Hide();
}

void JoinPrivateContestView::JoinNow() {
    if (spinner) spinner->ShowSpinner();
    // Disabled until the answer arrives, so a second press cannot send the same code again.
    if (joinNowButton) joinNowButton->SetInteractable(false);
    if (joinNowText) joinNowText->SetEnabled(false);
    reportEvent->Report(std::string("PG-EnterCode"), Ui::Ui);
    const std::string code = entryCodeInput ? entryCodeInput->GetText() : std::string();
    subscribe->Subscribe(code, Life().Guard([this](const Result& result) {
        // The order matters: a result that carries a game goes straight into it, without
        // refreshing the list. Only a success without a game closes the popup and reloads the
        // cards. On failure the popup stays open with the code still in it, ready to be corrected.
        if (result.Game) {
            joinPrivateGame->JoinGameAndMoveToGameScene(*result.Game);
            return;
        }
        if (result.IsSuccess) {
            DismissPopUp();
            RefreshSubscribedGames();
            return;
        }
        if (spinner) spinner->HideSpinner();
        ShowError(result.ErrorCode);
        if (joinNowButton) joinNowButton->SetInteractable(true);
        if (joinNowText) joinNowText->SetEnabled(true);
    }));
}

// Only asks for the list; the cards change when OnRetrieved delivers it to SetupSubscribedGames.
void JoinPrivateContestView::RefreshSubscribedGames() {
    DismissPopUp();
    retrieve->Retrieve();
}

// Asks for the list three frames later: a call in frame 10 retrieves in frame 13. The scheduler is
// captured by reference, which works because it belongs to the main loop and not to this function.
void JoinPrivateContestView::OnItemUnsubscribed() {
    Engine::Scheduler& scheduler = Engine::MainLoop::Current().GetScheduler();
    scheduler.NextFrame(
        [this, &scheduler] {
            scheduler.NextFrame(
                [this, &scheduler] { scheduler.NextFrame([this] { retrieve->Retrieve(); }, &Life()); }, &Life());
        },
        &Life());
}

void JoinPrivateContestView::ShowError(int errorCode) {
    struct Message {
        const char* toast;
        const char* log;
        const char* event;
    };
    // Used for codes without a case below. Its null log and event mean that such an error shows
    // the toast but is neither logged nor reported. The toast text must not be null, since a
    // std::string is built from it.
    Message message{"An error was encountered. Please try again.", nullptr, nullptr};
    switch (errorCode) {
        case AlreadySubscribed:
            message = {"You are already subscribed to the game", "You are already subscribed to the game", "PG-AlreadySubscribed"};
            break;
        case EnteredWrongPin:
            message = {"Your code is incorrect", "Wrong entry pin.", "PG-CodeError"};
            break;
        case GameFinished:
            message = {"Game is already finished", "Game is already finished", "PG-AlreadyFinished"};
            break;
        default:
            break;
    }
    showToast->Show(false, std::string(message.toast));
    if (message.log) Log(std::string("[PrivateGame] ") + message.log);
    if (message.event) reportEvent->Report(std::string(message.event), Ui::Ui);
}

void JoinPrivateContestView::Log(const std::string& message) const { ClassLog.Info(message); }

// Enters the game directly, by the same call JoinNow uses when its result carries a game, so no
// code or subscription step is involved.
void JoinPrivateContestView::JoinLobbyAsGameIsAlreadyJoinable(const Entity::GameInfoEntity& game) {
    joinPrivateGame->JoinGameAndMoveToGameScene(game);
}

}  // namespace Korvane::Delivery::Dashboard
