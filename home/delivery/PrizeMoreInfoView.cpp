/*
 * Fills one prize panel from either of two sources: a retrieved upcoming game sets the schedule
 * bar, and a joined lobby swaps that bar for a countdown. Inject collects the services and Setup
 * subscribes to both sources and to the back button. Both sources end in TextPrizesSetup, which
 * writes the shared labels, and the lobby path then starts a tick that runs each frame and can
 * leave the screen. isInLobby picks the way back, while isViewActive keeps the tick from leaving a
 * screen that is already on its way out.
 */
#include "home/delivery/PrizeMoreInfoView.h"

#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/entity/DateExtensions.h"
#include "frame/entity/SarvikExtensions.h"
#include "home/delivery/PrizeDetailsDisplayer.h"
#include "home/delivery/UrlButton.h"
#include "server/gateway/GameEntityOperations.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/ILobbyServiceGateway.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"PrizeMoreInfoView"};

void Activate(Engine::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}
// Rich text goes off before the text is set, so a name such as "<b>Gold</b>" shows its tags as
// plain characters.
void Literal(Engine::Text* label, const std::string& text) {
    if (!label) return;
    label->SetRichTextEnabled(false);
    label->SetText(text);
}
}  // namespace

void PrizeMoreInfoView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.retrieveUpcomingPublicGame = resolve.TryGet<Interactor::RetrieveUpcomingPublicGame>();
    found.lobbyServiceGateway = resolve.TryGet<Interactor::Communication::MicroServices::ILobbyServiceGateway>();
    found.activeGameInfoGateway = resolve.TryGet<Interactor::IActiveGameInfoGateway>();
    found.clock = &Engine::MainLoop::Current().Clock();
    Setup(found);
}

void PrizeMoreInfoView::Setup(const Collaborators& collaborators) {
    c = collaborators;
    // A later call may replace the collaborators, but the handlers are attached once; otherwise
    // one lobby join would run LobbySetup twice.
    if (subscribed) return;
    subscribed = true;
    if (c.lobbyServiceGateway) {
        c.lobbyServiceGateway->OnLobbyJoined().Subscribe(Life().Guard([this](const auto&) { LobbySetup(); }));
    }
    if (c.retrieveUpcomingPublicGame) {
        c.retrieveUpcomingPublicGame->OnRetrieved().Subscribe(
            Life().Guard([this](const std::optional<Entity::GameInfoEntity>& game) {
                if (game) DashboardSetup(*game);
            }));
    }
    if (backButton) backButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Bn_Back(); }));
}

void PrizeMoreInfoView::ViewWillAppear(UIView* sourceView) {
    // Arms the automatic return in ShowCountdown, which leaves only while this is true.
    isViewActive = true;
    if (scrollView) Entity::SarvikExtensions::ScrollToTop(*scrollView);
    AnimatedView::ViewWillAppear(sourceView);
}

void PrizeMoreInfoView::DashboardSetup(const Entity::GameInfoEntity& game) {
    Activate(nextGameBarParent, true);
    Activate(countdownParent, false);
    Activate(background, false);
    // The schedule line gives the game's date less the lobby's duration: a game at 20:00 with a
    // lobby of 600 s is scheduled as 19:50. Without lobby info nothing is taken off.
    const int32_t lobby = game.LobbyInfo() ? game.LobbyInfo()->DurationInSeconds() : 0;
    if (NextGameText && c.clock) {
        NextGameText->SetText(
            Entity::DateExtensions::DateToScheduleString(game.Date() - std::chrono::seconds(lobby), *c.clock));
    }
    TextPrizesSetup(game);
}

void PrizeMoreInfoView::LobbySetup() {
    isInLobby = true;
    Activate(nextGameBarParent, false);
    Activate(countdownParent, true);
    Activate(background, true);
    // Game() is itself a nullable handle, so its address is kept and the entity is reached by a
    // double dereference. The layout has already switched to the lobby here; without a valid game
    // the prize texts stay as they were and no new countdown starts.
    const auto* game = c.activeGameInfoGateway ? &c.activeGameInfoGateway->Game() : nullptr;
    if (!game || !Gateway::GameEntityOperations::IsValid(*game)) return;
    TextPrizesSetup(**game);
    if (countdown) countdown->SetText(PrizeDetailsDisplayer::CountdownPlaceholder);
    ShowCountdown();
}

void PrizeMoreInfoView::TextPrizesSetup(const Entity::GameInfoEntity& game) {
    const auto& main = game.MainPrize();
    const auto& consolation = game.ConsolationPrize();
    // A missing prize is treated as empty text, so labels filled for an earlier game are cleared
    // and the divider is hidden.
    const std::string mainDescription = main ? main->Description() : std::string();
    const std::string consolationDescription = consolation ? consolation->Description() : std::string();
    Activate(mainDivider, !mainDescription.empty());
    Activate(consolDivider, !consolationDescription.empty());
    for (Engine::Text* label : FirstPlacePrice) Literal(label, main ? main->Name() : std::string());
    for (Engine::Text* label : ConsolationPrice) Literal(label, consolation ? consolation->Name() : std::string());
    Literal(FirstPlaceDescription, mainDescription);
    Literal(ConsolationDescription, consolationDescription);
    if (TermsAndConditionsButton) {
        TermsAndConditionsButton->Object().SetActive(!game.TermsUrl().empty());
        TermsAndConditionsButton->url = game.TermsUrl();
    }
}

void PrizeMoreInfoView::ShowCountdown() {
    // Stops a countdown left from an earlier lobby, so that two never write to the same label.
    countdownTicks.Dispose();
    const auto& game = c.activeGameInfoGateway->Game();
    if (!game || !c.clock) return;
    // The target is one second before the game's date: for a start at 12:00:00 the countdown ends
    // at 11:59:59.
    const Engine::DateTime target = game->Date() - std::chrono::seconds(1);
    countdownTicks = Engine::MainLoop::Current().GetScheduler().EveryFrame(
        [this, target] {
            const Engine::DateTime now = Engine::UtcNow(*c.clock);
            if (now >= target) {
                // At the target the tick ends itself, and the label keeps the text of the frame
                // before.
                countdownTicks.Dispose();
                return;
            }
            const auto left = std::chrono::duration_cast<std::chrono::seconds>(target - now).count();
            const long long minutes = (left / 60) % 60;
            const long long seconds = left % 60;
            if (minutes <= 0 && seconds < 5 && isViewActive) {
                // Cleared before leaving, because the tick goes on during the exit animation and
                // would otherwise start it again on the next frame.
                isViewActive = false;
                ClassLog.Warning(ReturnWarning);
                AnimateOutAndSegue(segueToGameLobbyView);
            }
            if (countdown) countdown->SetText(PrizeDetailsDisplayer::CountdownText(target - now));
        },
        &Life());
}

void PrizeMoreInfoView::Bn_Back() {
    // Disarms the countdown, so it cannot start a second exit while this one is animating.
    isViewActive = false;
    AnimateOutAndSegue(isInLobby ? segueToGameLobbyView : segueToDashboardView);
}

}  // namespace Korvane::Delivery::Views
