/*
 * Fills the end screen of an eliminated player and leads back to the boot scene. Inject gathers
 * the services, Awake connects the button and the prize link and asks for the pictures, and
 * ViewWillAppear writes the match counts. The collaborators have to be in place before Awake,
 * which reads the active contest and the media source once. A service that was not found just
 * leaves its part of the screen out.
 */
#include "contest/delivery/GameEliminatedView.h"

#include <string>

#include "contest/interactor/IShowTension.h"
#include "contest/interactor/GetGameMedia.h"
#include "engine/core/Resolver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "server/gateway/IActiveGameInfoGateway.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

void GameEliminatedView::Inject(Engine::Resolver& resolve) {
    AnimatedView::Inject(resolve);
    Collaborators found;
    found.match = resolve.TryGet<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.getGameMedia = resolve.TryGet<Interactor::GetGameMedia>();
    found.activeGame = resolve.TryGet<Interactor::IActiveGameInfoGateway>();
    found.reportEvent = resolve.TryGet<Interactor::Tracking::IReportEvent>();
    // Setup replaces the whole struct, so hooks given earlier are carried over here or they would
    // be lost. A bound tension overlay takes the place of the earlier reset hook.
    found.loadScene = c.loadScene;
    found.resetTensionCounter = c.resetTensionCounter;
    if (auto* tension = resolve.TryGet<Interactor::Game::IShowTension>()) {
        found.resetTensionCounter = [tension] { tension->ResetCounter(); };
    }
    Setup(std::move(found));
}

void GameEliminatedView::Awake() {
    AnimatedView::Awake();
    if (foregroundImage) foregroundImage->SetEnabled(false);
    if (finishButton) {
        subscriptions.Add(finishButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { Finish(); })));
    }
    // Read now, with the scene: the battle screen clears the active contest when the contest ends.
    static const std::optional<Entity::GameInfoEntity> none;
    // The empty optional lets a missing gateway take the same path as a missing contest, which
    // hides the link.
    EndScreenParts::SetUpMoreInfo(moreInfoButton, c.activeGame ? c.activeGame->Game() : none);
    if (moreInfoButton.onOpeningUrl) {
        subscriptions.Add(moreInfoButton.onOpeningUrl->Subscribe(Life().Guard([this](const std::string& address) {
            if (c.reportEvent) {
                c.reportEvent->Report(LinkClickedEvent, "Url", address, Entity::Telemetry::TelemetryEventType::Ui);
            }
        })));
    }
    EndScreenParts::LoadImages(c.getGameMedia, backgroundImage, foregroundImage, Life());
}

void GameEliminatedView::ViewWillAppear(Views::UIView* sourceView) {
    AnimatedView::ViewWillAppear(sourceView);
    if (!c.match) return;
    // Read on each appearance rather than in Awake, so the counts are those the gateway holds when
    // the screen is shown.
    if (matches) matches->SetText(std::to_string(c.match->MatchesPlayed()));
    if (victories) victories->SetText(std::to_string(c.match->VictoriesHad()));
}

void GameEliminatedView::Finish() {
    // Reset at once, not after the exit animation, so it does not depend on the delayed load.
    if (c.resetTensionCounter) c.resetTensionCounter();
    EndScreenParts::LeaveToBoot(*this, c.loadScene);
}

}  // namespace Korvane::Delivery::Game
