/*
 * Fills one contest card and switches it between a normal, a sponsored and a live look. SetUp
 * stores the contest and picks the look from its status; matching notifications come back through
 * SetUp, a timer turns live into normal, and a cover picture that arrives later turns normal into
 * sponsored. These late callbacks depend on the shared gameInfo and live fields, which tell what
 * the card shows now. The collaborators have to be set before Awake, which subscribes to the
 * notifications.
 */
#include "home/delivery/PrivateGameDisplayer.h"

#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "contest/interactor/GetGameMedia.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/device/IWebAddressOpener.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/interactor/IShowDialog.h"
#include "frame/interactor/IShowToast.h"
#include "home/delivery/ContestCardText.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/interactor/JoinPrivateGame.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/INotificationServiceGateway.h"

namespace Korvane::Delivery::Dashboard {

namespace {
constexpr Engine::TaggedLog ClassLog{"PrivateGameDisplayer"};
using Gateway::GameEntityOperations;
using Status = Gateway::Communication::MicroServices::GameStatus;

void SetActive(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void SetText(Engine::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
void SetShown(Engine::Button* button, bool shown) {
    if (button) button->Object().SetActive(shown);
}
std::string MoreInfoUrl(const Entity::GameInfoEntity& game) {
    // Without a main prize the address is empty, which hides the more-info button in
    // ShowNormalGame and fails the address test in OpenMoreInfo.
    return game.MainPrize() ? game.MainPrize()->MoreInfoUrl() : std::string();
}
}  // namespace

PrivateGameDisplayer* PrivateGameDisplayer::Factory::Create(Engine::GameObject& parent) const {
    if (!cardTemplate) return nullptr;
    Engine::GameObject& copy = Engine::GameObject::Instantiate(cardTemplate, &parent);
    copy.SetActive(true);
    return copy.GetComponentInChildren<PrivateGameDisplayer>(true);
}

// Goes by the status inside the entity alone, not by the clock. Once the time to join is over,
// backToNormalTimer changes the look instead.
bool PrivateGameDisplayer::IsLiveStatus(const Entity::GameInfoEntity& game) {
    const Status status = game.GameStatus();
    return status == Status::LobbyOpened || status == Status::Starting;
}

void PrivateGameDisplayer::Inject(Engine::Resolver& resolve) {
    // What TryGet fetches may be null, and its users test for that. The toast, dialog, subscribe,
    // join and clock pointers are used without a test, so a caller that goes straight to Setup
    // must fill them in.
    Collaborators found;
    found.showToast = &resolve.Get<Interactor::IShowToast>();
    found.showDialog = &resolve.Get<Interactor::IShowDialog>();
    found.getGameMedia = resolve.TryGet<Interactor::GetGameMedia>();
    found.autoJoin = resolve.TryGet<Interactor::AutoJoinLobbyWhenOpenedFromNotification>();
    found.subscribe = &resolve.Get<Interactor::Game::SubscribeToPrivateGame>();
    found.joinPrivateGame = &resolve.Get<Interactor::Game::JoinPrivateGame>();
    found.notifications = &resolve.Get<Interactor::Communication::MicroServices::INotificationServiceGateway>();
    found.opener = resolve.TryGet<Engine::IWebAddressOpener>();
    found.clock = &Engine::MainLoop::Current().Clock();
    Setup(found);
}

// Replaces the whole set, so a field left out becomes null again.
void PrivateGameDisplayer::Setup(const Collaborators& collaborators) { c = collaborators; }

void PrivateGameDisplayer::Awake() {
    // Names and prizes come from the operator: shown as they are, never read as tags.
    for (Engine::Text* label : {titleName, titleNameForSponsoredGame, prizeLabel}) {
        if (label) label->SetRichTextEnabled(false);
    }
    for (Engine::Text* label : prizeTextLayers) {
        if (label) label->SetRichTextEnabled(false);
    }
    if (c.notifications) {
        // One handler serves both streams: the status inside the contest, not the stream it came
        // from, decides the look.
        auto update = Life().Guard([this](const std::optional<Entity::GameInfoEntity>& game) { UpdateStateFromNotification(game); });
        c.notifications->OnLobbyOpened().Subscribe(update).AddTo(subscriptions);
        c.notifications->OnGameStarting().Subscribe(update).AddTo(subscriptions);
    }
    if (playGameButton) {
        playGameButton->OnClick()
            .Subscribe(Life().Guard([this](const Engine::Unit&) { JoinGameAndMoveToGameScene(); }))
            .AddTo(subscriptions);
    }
}

void PrivateGameDisplayer::OnDestroy() {
    subscriptions.Dispose();
    // These slots stay out of the group because they are replaced while the card lives: the button
    // ones by each normal set-up, the timer by each change of look. The group holds what Awake
    // subscribed once.
    for (Engine::Subscription* slot : {&moreInfoButtonClickStream, &moreInfoFromSponsoredGameButtonOnClickStream,
                                       &unsubscribeButtonClickStream, &unsubscribeButtonInSponsoredGameClickStream,
                                       &backToNormalTimer}) {
        slot->Dispose();
    }
}

void PrivateGameDisplayer::SetUp(const Entity::GameInfoEntity& game,
                                 std::function<void(const Entity::GameInfoEntity&)> callbackIfHasJoinableGame) {
    // Stored before a look is chosen, because the cover picture's callback compares its contest
    // with this field and the play button joins whatever it holds.
    gameInfo = game;
    Show();
    if (!IsLiveStatus(game)) {
        ShowNormalGame(game);
        return;
    }
    ShowLiveGame(game);
    // The callback handed over joins exactly as the play button does. This also happens when a
    // notification turned the contest live, whereas callbackIfHasJoinableGame is then null and is
    // skipped.
    if (c.autoJoin) c.autoJoin->OnJoinablePrivateGameSetUp(game, Life().Guard([this] { OnLiveGameButtonClicked(); }));
    if (callbackIfHasJoinableGame) callbackIfHasJoinableGame(game);
}

void PrivateGameDisplayer::Show() { Object().SetActive(true); }

void PrivateGameDisplayer::ShowNormalGame(const Entity::GameInfoEntity& game) {
    live = false;
    // A timer left from an earlier live look would otherwise fire later and set the card up again
    // with the older contest data it captured.
    backToNormalTimer.Dispose();
    SetActive(normalBg, true);
    SetActive(nextGameTitle, true);
    SetActive(nextGameParent, true);
    SetActive(liveBg, false);
    SetActive(liveNow, false);
    SetActive(tapToPlay, false);
    const bool hasMoreInfo = !MoreInfoUrl(game).empty();
    SetShown(moreInfoButton, hasMoreInfo);
    if (titleBackground) titleBackground->SetSprite(backgroundForNormalGameTitle);
    SetText(nextGame, ContestCardText::LobbyOpening(game, *c.clock));
    // A cover needs media info, a picture address in it and the interactor that loads it. If one
    // is missing, the card keeps the normal look with its prize texts.
    const bool hasCover = game.MediaInfo() && !game.MediaInfo()->DashboardImageUrl.empty() && c.getGameMedia;
    if (hasCover) {
        // Hidden even when a cover exists: the card stays normal until the picture is there, and
        // SetupSponsoredGame then switches it over.
        SetActive(sponsoredGame, false);
        // The contest is captured by value, since the caller's reference may be gone when the
        // picture arrives.
        c.getGameMedia->GetDashboardCoverImage(game, Life().Guard([this, game](Engine::SpritePtr picture) {
            // A later look of the card wins over a picture that arrives late.
            if (live || !gameInfo || gameInfo->Id() != game.Id()) return;
            SetupSponsoredGame(std::move(picture), game);
        }));
    } else {
        SetActive(sponsoredGame, false);
        SetNextGamePrizes(game);
    }
    hasPlayedAlertSound = false;
    SetText(titleName, game.BranchName());
    SetText(titleNameForSponsoredGame, game.BranchName());
    WireNormalButtons(game);
    if (!hasMoreInfo) SetShown(moreInfoFromSponsoredGameButton, false);
}

void PrivateGameDisplayer::WireNormalButtons(const Entity::GameInfoEntity& game) {
    auto wire = [this, &game](Engine::Button* button, Engine::Subscription& slot, bool unsubscribe) {
        // Dropped before the new subscription is made, and even if there is no button. A card is
        // set up repeatedly, and a leftover handler would open one more dialog or page per click.
        slot.Dispose();
        if (!button) return;
        if (unsubscribe) {
            // This handler keeps the contest it was wired with, while the more-info one reads
            // gameInfo at the time of the click.
            slot = button->OnClick().Subscribe(Life().Guard([this, game](const Engine::Unit&) { Unsubscribe(game); }));
        } else {
            slot = button->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { OpenMoreInfo(); }));
        }
    };
    wire(unsubscribeButton, unsubscribeButtonClickStream, true);
    wire(unsubscribeButtonInSponsoredGame, unsubscribeButtonInSponsoredGameClickStream, true);
    wire(moreInfoButton, moreInfoButtonClickStream, false);
    wire(moreInfoFromSponsoredGameButton, moreInfoFromSponsoredGameButtonOnClickStream, false);
}

void PrivateGameDisplayer::OpenMoreInfo() const {
    if (!gameInfo || !c.opener) return;
    const std::string url = MoreInfoUrl(*gameInfo);
    // The address comes from the operator: only a web address opens, without a shell.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        ClassLog.Warning("The prize's more-info address is not a web address; nothing opens");
        return;
    }
    c.opener->Open(url);
}

void PrivateGameDisplayer::ShowLiveGame(const Entity::GameInfoEntity& game) {
    // Set before anything else changes, so that a cover picture still on its way finds the card
    // live and leaves it alone.
    live = true;
    SetButtonBackToNormalWhenCantJoinGameAnymore(game);
    SetActive(sponsoredGame, false);
    SetActive(normalBg, false);
    SetActive(liveBg, true);
    SetActive(liveNow, true);
    SetActive(tapToPlay, true);
    SetActive(nextGameTitle, false);
    SetShown(moreInfoButton, false);
    if (titleBackground) titleBackground->SetSprite(backgroundForLiveGameTitle);
    SetNextGamePrizes(game);
    // A sponsored look may have switched this off before. SetNextGamePrizes does the same for
    // prizeTextParent.
    SetActive(nextGameParent, true);
    SetText(nextGame, "");
    SetText(titleName, game.BranchName());
    // The phone vibrates here; a desktop has nothing to vibrate.
}

void PrivateGameDisplayer::SetupSponsoredGame(Engine::SpritePtr picture, const Entity::GameInfoEntity& game) {
    SetActive(normalBg, false);
    // A null picture clears the texture, but the card still takes the sponsored look.
    if (sponsoredBg) sponsoredBg->SetTexture(picture ? picture->GetTexture() : nullptr);
    SetActive(sponsoredGame, true);
    SetActive(nextGameParent, false);
    SetActive(prizeTextParent, false);
    SetText(sponsoredGameTime, ContestCardText::LobbyOpening(game, *c.clock));
}

void PrivateGameDisplayer::SetNextGamePrizes(const Entity::GameInfoEntity& game) {
    const bool cash = GameEntityOperations::IsEntirelyCashPrize(game);
    SetText(consolationPrize, ContestCardText::RunnersUp(game));
    const std::string name = game.MainPrize() ? game.MainPrize()->Name() : std::string();
    // Colours pair with layers by index, and a null layer still uses up its index. With four
    // layers and two colours, layers 0 and 1 are coloured, while 2 and 3 get the name and keep the
    // colour they had.
    const auto& colours = cash ? cashPrizeGradients : textPrizeGradients;
    for (size_t i = 0; i < prizeTextLayers.size(); ++i) {
        Engine::Text* layer = prizeTextLayers[i];
        if (!layer) continue;
        layer->SetText(name);
        if (i < colours.size()) layer->SetColor(colours[i]);
    }
    SetActive(prizeTextParent, true);
}

void PrivateGameDisplayer::SetButtonBackToNormalWhenCantJoinGameAnymore(const Entity::GameInfoEntity& game) {
    backToNormalTimer.Dispose();
    // Time already past counts as none: 5 seconds too late gives -5, which becomes a wait of 0
    // instead of a negative one.
    const double wait = std::max(0.0, double(GameEntityOperations::GetTimeLeftToJoin(game, *c.clock)));
    // The contest is copied into the callback, so the timer does not depend on the caller's
    // object. Only the look goes back; gameInfo stays as it is.
    backToNormalTimer = Engine::MainLoop::Current().GetScheduler().After(
        wait, [this, game] { ShowNormalGame(game); }, Engine::TimeKind::Game, &Life());
}

void PrivateGameDisplayer::Unsubscribe(const Entity::GameInfoEntity& game) {
    ClassLog.Info("Will show pop ask asking");
    c.showDialog->AskConfirmation("", "Are you sure you want to unsubscribe to this game?", "Yes",
                                  Life().Guard([this, game](bool cancelled) {
                                      // The flag is inverted against the question: true means that
                                      // the player backed out.
                                      if (cancelled) {
                                          ClassLog.Info("wasCancelled");
                                          return;
                                      }
                                      ClassLog.Info("Will Unsubscribe");
                                      // The page hears of it before the request is sent, without
                                      // waiting for the server's answer.
                                      if (contestView) contestView->OnItemUnsubscribed();
                                      Interactor::IShowToast* toast = c.showToast;
                                      // The answer may come after this card is destroyed, so the
                                      // handler captures no pointer to the card, only the toast
                                      // and a reference to the page. That reference is looked up
                                      // again on arrival, and the refresh is skipped if it gives
                                      // null.
                                      c.subscribe->Unsubscribe(game, [toast, view = Engine::ObjectRef<JoinPrivateContestView>(contestView)](
                                                                         const Interactor::Game::SubscribeToPrivateGame::SubscribeResult& result) {
                                          if (!result.IsSuccess) {
                                              toast->Show(false, std::string("Error when unsubscribing"));
                                              return;
                                          }
                                          ClassLog.Info("Unsubscribed");
                                          // The reload three frames after the confirmation may have overtaken
                                          // this answer and still hold the contest.
                                          if (JoinPrivateContestView* page = view.Get()) page->RefreshSubscribedGames();
                                      });
                                  }));
}

void PrivateGameDisplayer::UpdateStateFromNotification(const std::optional<Entity::GameInfoEntity>& game) {
    // The first word tells whether the notification is empty, so "False" means that it carries a
    // contest. The number is the status the card held before this update.
    ClassLog.Info(std::string("Enter: ") + (game ? "False" : "True") + " == " +
                  (gameInfo ? std::to_string(int(gameInfo->GameStatus())) : std::string("none")));
    if (!game) return;
    ClassLog.Info("SETTING FROM NOTI:  " + GameEntityOperations::ToString(*game));
    // A contest with another id is ignored, and so is every notification before the first SetUp,
    // when gameInfo is still empty.
    if (gameInfo && game->Id() == gameInfo->Id()) SetUp(*game, nullptr);
}

void PrivateGameDisplayer::OnLiveGameButtonClicked() { JoinGameAndMoveToGameScene(); }

void PrivateGameDisplayer::JoinGameAndMoveToGameScene() {
    // Joins the contest as last stored, including what a notification has updated since the first
    // set-up.
    if (gameInfo) c.joinPrivateGame->JoinGameAndMoveToGameScene(*gameInfo);
}

// Removes the whole card object with its children, not just this component.
void PrivateGameDisplayer::AnimateToDisappear() { Engine::GameObject::Destroy(&Object()); }

}  // namespace Korvane::Delivery::Dashboard
