/*
 * Drives the contest card: Start shows the held contest and then passes each later answer to
 * SetUp, which picks the spinner, the normal look, the live look at once, or the live look through
 * a slide. Both live paths end in ShowLiveGame, which starts the timer that leads back to
 * ShowNormalGame. The two looks share one card, so each switches off the other's background, dust
 * and labels. Setup must supply the clock before Start, because the schedule line and the joinable
 * test dereference it; the other collaborators and the editor fields may be null.
 */
#include "home/delivery/LiveGameDisplayer.h"

#include <string>

#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "contest/interactor/GetGameMedia.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/entity/AudioConfig.h"
#include "frame/entity/DateExtensions.h"
#include "frame/interactor/IPlayAudio.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/LastWinnerDisplayer.h"
#include "home/delivery/PrizeDetailsDisplayer.h"
#include "server/gateway/GameEntityOperations.h"

namespace Korvane::Delivery::Dashboard {

namespace {
using Ops = Gateway::GameEntityOperations;

void Activate(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
void ActivateButton(Engine::Button* button, bool active) {
    if (button) button->Object().SetActive(active);
}
}  // namespace

void LiveGameDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.retrieveUpcomingPublicGame = resolve.TryGet<Interactor::RetrieveUpcomingPublicGame>();
    found.audioConfig = resolve.TryGet<Entity::AudioConfig>();
    found.playAudio = resolve.TryGet<Interactor::IPlayAudio>();
    found.getGameMedia = resolve.TryGet<Interactor::GetGameMedia>();
    found.autoJoin = resolve.TryGet<Interactor::AutoJoinLobbyWhenOpenedFromNotification>();
    found.clock = &Engine::MainLoop::Current().Clock();
    Setup(found);
}

void LiveGameDisplayer::Setup(const Collaborators& collaborators) { c = collaborators; }

Engine::GameObject& LiveGameDisplayer::Card() { return card ? *card : Object(); }

// The actions passed here capture this, so the scheduler also gets the component's Life as their
// owner. Delays count in game time.
void LiveGameDisplayer::After(double seconds, std::function<void()> action) {
    Engine::MainLoop::Current().GetScheduler().After(seconds, std::move(action), Engine::TimeKind::Game, &Life());
}

void LiveGameDisplayer::Start() {
    // A second run would subscribe again, and each answer and click would then be handled twice.
    if (started) return;
    started = true;
    Hide();
    if (c.retrieveUpcomingPublicGame) {
        // The contest already held is shown directly, so the card need not wait for the next
        // answer.
        SetUp(c.retrieveUpcomingPublicGame->Game());
        c.retrieveUpcomingPublicGame->OnRetrieved().Subscribe(
            Life().Guard([this](const std::optional<Entity::GameInfoEntity>& game) { SetUp(game); }));
    } else {
        SetUp(std::nullopt);
    }
    auto showDetails = [this](const Engine::Unit&) {
        After(InfoDelaySeconds, [this] {
            // The contest is read when the delay ends, not at the click, so an answer arriving
            // within that 0.4 s decides which details open.
            ShowPrizeDetails(c.retrieveUpcomingPublicGame ? c.retrieveUpcomingPublicGame->Game() : std::nullopt);
        });
    };
    if (infoButton) infoButton->OnClick().Subscribe(Life().Guard(showDetails));
    if (sponsoredInfoButton) sponsoredInfoButton->OnClick().Subscribe(Life().Guard(showDetails));
    if (backFromDetailsButton) {
        backFromDetailsButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) {
            After(BackFromDetailsDelaySeconds, [this] {
                if (dashboardView) dashboardView->AnimateUiInToShowPrizeView();
            });
        }));
    }
}

void LiveGameDisplayer::Show() { Card().SetActive(true); }
void LiveGameDisplayer::Hide() { Card().SetActive(false); }

std::string LiveGameDisplayer::ScheduleLine(const Entity::GameInfoEntity& game) const {
    // The line shows when the lobby opens, not when the contest starts: a start at 20:00 with a
    // lobby of 300 s gives 19:55. Without lobby info nothing is subtracted.
    const int32_t lobby = game.LobbyInfo() ? game.LobbyInfo()->DurationInSeconds() : 0;
    return Entity::DateExtensions::DateToScheduleString(game.Date() - std::chrono::seconds(lobby), *c.clock);
}

void LiveGameDisplayer::SetUp(const std::optional<Entity::GameInfoEntity>& game) {
    // Everything after this check dereferences the optional, so an invalid contest has to leave
    // here.
    if (!Ops::IsValid(game)) {
        Hide();
        if (viewSpinner) viewSpinner->ShowSpinner();
        return;
    }
    if (viewSpinner) viewSpinner->HideSpinner();
    Show();
    if (!Ops::IsJoinable(*game, *c.clock)) {
        ShowNormalGame(*game);
        return;
    }
    // The slide is only worth playing while the dashboard is on screen; otherwise the card takes
    // the live look at once, without the alert sound.
    if (IsVisible) {
        AnimateToLive(*game);
    } else {
        ShowLiveGame(*game);
    }
    if (c.autoJoin) {
        // Only a joinable contest reaches this point. The callback takes the same route as a press
        // on the join button of the dashboard.
        c.autoJoin->OnJoinablePublicGameSetUp(*game, Life().Guard([this] {
            if (dashboardView) dashboardView->OnClickJoinPublicGame();
        }));
    }
}

void LiveGameDisplayer::ShowNormalGame(const Entity::GameInfoEntity& game) {
    Activate(normalBg, true);
    Activate(normalDust, true);
    Activate(liveBg, false);
    Activate(liveNow, false);
    Activate(liveDust, false);
    Activate(tapToPlay, false);
    if (lastWinnerDisplayer) lastWinnerDisplayer->ForceShow();
    Activate(nextGameParent, true);
    if (nextGame) nextGame->SetText(ScheduleLine(game));
    ActivateButton(infoButton, !Ops::IsEntirelyCashPrize(game));
    // With a cover picture the prize texts are left alone, and the sponsored layer replaces the
    // normal background only once the picture arrives. The callback holds its own copy of the
    // contest, so it does not depend on the caller's object.
    if (Interactor::GetGameMedia::HasDashboardCoverImage(game) && c.getGameMedia) {
        c.getGameMedia->GetDashboardCoverImage(game, Life().Guard([this, game](Engine::SpritePtr picture) {
            SetupSponsoredGame(picture, game);
        }));
    } else {
        SetNextGamePrizes(game);
    }
    // Back in the normal look, the next slide to live may sound the alert again.
    hasPlayedAlertSound = false;
}

void LiveGameDisplayer::SetupSponsoredGame(const Engine::SpritePtr& picture, const Entity::GameInfoEntity& game) {
    Activate(normalBg, false);
    if (sponsoredBg) sponsoredBg->SetSprite(picture);
    Activate(sponsoredGame, true);
    Activate(prizeTextParent, false);
    if (sponsoredGameTime) sponsoredGameTime->SetText(ScheduleLine(game));
    ActivateButton(sponsoredInfoButton, !Ops::IsEntirelyCashPrize(game));
}

// Builds rich text, so the target must have rich text enabled. With 5 winners and an all-cash
// contest the line reads "5 RUNNERS UP EACH WIN" and the coloured name; otherwise the name goes on
// a second line at size 50. Zero winners or no consolation prize gives an empty string.
std::string LiveGameDisplayer::RunnersUpText(const Entity::GameInfoEntity& game) {
    const auto& consolation = game.ConsolationPrize();
    const int32_t winners = consolation ? consolation->AmountOfWinners() : 0;
    if (winners == 0) return {};
    // The consolation name is a server text: inside the colour tags it stays literal.
    const std::string name = Engine::RichText::Literal(consolation ? consolation->Name() : std::string());
    if (Ops::IsEntirelyCashPrize(game)) {
        return std::to_string(winners) + RunnersUp + "EACH WIN " + "<color=#ffdc3e>" + name + "</color>";
    }
    return std::to_string(winners) + RunnersUp + "\n<size=50>" + "<color=#ffdc3e>" + name + "</size></color>";
}

void LiveGameDisplayer::SetNextGamePrizes(const Entity::GameInfoEntity& game) {
    const bool cash = Ops::IsEntirelyCashPrize(game);
    if (prizeLabel) prizeLabel->SetAnchoredPosition(cash ? Engine::Vector2{0, 173} : Engine::Vector2{0, 195});
    if (consolationPrize) {
        // The runners-up line carries colour and size tags of its own, while the main prize below
        // is plain server text and has them turned off.
        consolationPrize->SetRichTextEnabled(true);
        consolationPrize->SetText(RunnersUpText(game));
        consolationPrize->SetFontSize(cash ? 41 : 33);
        if (auto* rect = consolationPrize->Object().GetRectTransform()) {
            rect->SetAnchoredPosition(cash ? Engine::Vector2{0, -97} : Engine::Vector2{0, -120});
        }
    }
    const std::string mainName = game.MainPrize() ? game.MainPrize()->Name() : std::string();
    const auto& gradients = cash ? cashPrizeGradients : textPrizeGradients;
    // The layers all carry the same main prize name, and the index picks both offset and colour. A
    // null layer is skipped but still counts, so the later ones keep their own colours.
    for (size_t i = 0; i < prizeTextLayers.size(); ++i) {
        Engine::Text* layer = prizeTextLayers[i];
        if (!layer) continue;
        layer->SetRichTextEnabled(false);
        layer->SetText(mainName);
        layer->SetFontSize(cash ? 190 : 81);
        Engine::Vector2 position = cash ? Engine::Vector2{0, -79} : Engine::Vector2{0, -60};
        // The second layer sits a little higher: its top margin.
        if (i == 1) position.y += cash ? 20 : 10;
        // For the second layer y is -79 + 20 = -59 with a cash prize and -60 + 10 = -50 with a
        // text prize.
        if (auto* rect = layer->Object().GetRectTransform()) rect->SetAnchoredPosition(position);
        // Layers beyond the end of the gradient list keep the colour they have.
        if (i < gradients.size()) layer->SetColor(gradients[i]);
    }
    Activate(prizeTextParent, true);
}

void LiveGameDisplayer::ShowLiveGame(const Entity::GameInfoEntity& game) {
    SetButtonBackToNormalWhenCantJoinGameAnymore(game);
    Activate(sponsoredGame, false);
    Activate(normalBg, false);
    Activate(normalDust, false);
    ActivateButton(infoButton, false);
    Activate(liveBg, true);
    Activate(liveNow, true);
    Activate(liveDust, true);
    Activate(tapToPlay, true);
    if (lastWinnerDisplayer) lastWinnerDisplayer->ForceHide();
    // This also turns prizeTextParent back on, which SetupSponsoredGame may have turned off.
    SetNextGamePrizes(game);
    Activate(nextGameParent, false);
    if (nextGame) nextGame->SetText("");
    // The phone vibrates here; the desktop has no vibration.
}

void LiveGameDisplayer::SetButtonBackToNormalWhenCantJoinGameAnymore(const Entity::GameInfoEntity& game) {
    // With 90 s left the normal look returns 90 s later; a negative result becomes a delay of 0,
    // so the switch still goes through the scheduler.
    const double left = Ops::GetTimeLeftToJoin(game, *c.clock);
    After(left > 0 ? left : 0, [this, game] { ShowNormalGame(game); });
}

// The card waits 0.5 s, slides out to x = 1400 in 0.4 s, changes its look, and slides in from x =
// -1400 in another 0.4 s, 1.3 s in all.
void LiveGameDisplayer::AnimateToLive(const Entity::GameInfoEntity& game) {
    if (dashboardView) dashboardView->GoToNavScrollSection(0);
    Engine::Transform& transform = Card().GetTransform();
    auto sequence = Engine::Tweens::NewSequence();
    sequence->AppendInterval(0.5);
    auto away = Engine::Tweens::LocalMoveX(transform, LiveMoveX, 0.4);
    away->SetEase(Engine::Ease::InElastic, 1.3f, 0.7f);
    sequence->Append(away);
    // The callback has to sit between the two moves: the look changes while the card is away, and
    // the jump to the opposite side makes it enter from there.
    sequence->AppendCallback(Life().Guard([this, game] {
        ShowLiveGame(game);
        Engine::Transform& moved = Card().GetTransform();
        const auto position = moved.LocalPosition();
        moved.SetLocalPosition({-LiveMoveX, position.y, 0});
    }));
    auto back = Engine::Tweens::LocalMoveX(transform, 0, 0.4);
    back->SetEase(Engine::Ease::OutElastic, 1.3f, 0.7f);
    sequence->Append(back);
    Engine::Tweens::Linked(sequence, *this);
    // Another answer for a contest that is still joinable slides the card again but stays silent
    // until ShowNormalGame clears the flag.
    if (!hasPlayedAlertSound) {
        hasPlayedAlertSound = true;
        if (c.playAudio && c.audioConfig) c.playAudio->Play(c.audioConfig->soundWhenGameAvailable, false);
    }
}

void LiveGameDisplayer::ShowPrizeDetails(const std::optional<Entity::GameInfoEntity>& game) {
    if (!prizeDetailsDisplayer || !game) return;
    prizeDetailsDisplayer->Setup(Views::PrizeDetailsForScreen::InDashboard, *game);
    prizeDetailsDisplayer->FadeIn();
}

}  // namespace Korvane::Delivery::Dashboard
