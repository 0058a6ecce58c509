/*
 * Runs the timed offer to spend an extra life. Setup hides the panel and subscribes to the match
 * gateway's request, which leads to Show and on to Countdown, whose frame callback fills the ring
 * and calls Finish once the time has passed the limit. UseLife records the choice in usedLife and
 * closes the panel, and Finish reads that flag to redeem or decline. A new request clears the flag
 * and restarts the clock.
 */
#include "contest/delivery/ExtraLifeDisplayer.h"

#include <cmath>
#include <string>

#include "contest/interactor/UseExtraLife.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/core/TaggedLog.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/SarvikExtensions.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/interactor/IShowToast.h"
#include "server/gateway/IMatchServiceGateway.h"
#include "server/gateway/IUserGateway.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

namespace {
constexpr Engine::TaggedLog ClassLog{"ExtraLifeDisplayer"};
}

void ExtraLifeDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.useExtraLife = &resolve.Get<Interactor::Game::UseExtraLife>();
    found.userGateway = &resolve.Get<Gateway::IUserGateway>();
    found.audioGameConfig = &resolve.Get<Entity::AudioGameConfig>();
    found.playAudio = &resolve.Get<Interactor::IPlayAudio>();
    found.showToast = &resolve.Get<Interactor::IShowToast>();
    found.match = &resolve.Get<Interactor::Communication::MicroServices::IMatchServiceGateway>();
    found.reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    Setup(found);
}

// Meant to run once per component: each call adds another tap and another request subscription.
// The panel starts transparent and without interaction until the first request.
void ExtraLifeDisplayer::Setup(const Collaborators& found) {
    collaborators = found;
    Object().SetActive(true);
    if (extraLivesPanel) extraLivesPanel->SetAlpha(0);
    SetInteraction(false);
    if (useLifeButton) {
        useLifeButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { UseLife(); }));
    }
    if (collaborators.match) {
        collaborators.match->OnNeedAskForGoldenLife().Subscribe(Life().Guard([this](uint32_t) { Show(); }));
    }
}

void ExtraLifeDisplayer::SetInteraction(bool state) {
    if (extraLivesPanel) Entity::SarvikExtensions::SetInteraction(*extraLivesPanel, state);
}

void ExtraLifeDisplayer::FadePanel(float alpha) {
    // The earlier fade is ended first, or a quick tap after Show would leave two tweens driving
    // the same alpha.
    if (fade) fade->Kill(false);
    if (!extraLivesPanel) return;
    fade = Engine::UiTweens::Fade(*extraLivesPanel, alpha, FadeSeconds);
    fade->SetLink(Life());
}

void ExtraLifeDisplayer::Show() {
    usedLife = false;
    SetInteraction(true);
    FadePanel(1);
    if (useLifeButton) useLifeButton->SetInteractable(true);
    if (extraLivesCounter) {
        // With no gateway or no user the counter reads 0.
        int extraLives = 0;
        if (collaborators.userGateway && collaborators.userGateway->User()) {
            extraLives = collaborators.userGateway->User()->ExtraLives;
        }
        extraLivesCounter->SetText("You Have " + std::to_string(extraLives));
    }
    Countdown();
}

int ExtraLifeDisplayer::SecondsShown(float elapsedSeconds) {
    // After 0.5 seconds 4.5 are left and 4 is shown; after 1.5 seconds 3.5 are left and 4 is shown
    // as well. A last frame slightly past the limit, with -0.02 left, still gives 0.
    return static_cast<int>(std::nearbyint(OfferSeconds - elapsedSeconds));
}

void ExtraLifeDisplayer::Countdown() {
    elapsed = 0;
    length = OfferSeconds;
    // A second request during an offer must not leave two frame callbacks adding to elapsed, which
    // would run the clock at double speed.
    waiter.Dispose();
    if (oval) oval->SetFillAmount(0);
    if (ovalText) ovalText->SetText(std::to_string(SecondsShown(0)));
    waiter = Engine::MainLoop::Current().GetScheduler().EveryFrame(
        [this] {
            if (elapsed > length) return;
            elapsed += static_cast<float>(Engine::MainLoop::Current().GetTime().DeltaTime());
            if (oval) oval->SetFillAmount(elapsed / length);
            if (ovalText) ovalText->SetText(std::to_string(SecondsShown(elapsed)));
            // The test is strict, so a frame that lands exactly on the limit waits for the next
            // one.
            if (elapsed > length) Finish();
        },
        &Life());
}

void ExtraLifeDisplayer::Finish() {
    waiter.Dispose();
    ClassLog.Info("Stream finished");
    auto onError = Life().Guard([this](const std::string& error) {
        if (collaborators.showToast) collaborators.showToast->Show(false, error);
    });
    // UseLife has already faded the panel and turned the button off, so only the request is left
    // to send.
    if (usedLife) {
        if (collaborators.useExtraLife) collaborators.useExtraLife->Use([] {}, onError);
        return;
    }
    if (useLifeButton) useLifeButton->SetInteractable(false);
    if (ovalText) ovalText->SetText("0");
    if (oval) oval->SetFillAmount(0);
    FadePanel(0);
    SetInteraction(false);
    ClassLog.Info("It will send deniedToRedeemGoldenLife");
    if (!collaborators.useExtraLife) return;
    // The missed life is reported from the callback handed to DenyUse, not at the moment the offer
    // closes.
    collaborators.useExtraLife->DenyUse(Life().Guard([this] {
                                            ClassLog.Info(
                                                "The deniedToRedeemGoldenLife signal should be sent at this point");
                                            if (collaborators.reportEvent) {
                                                collaborators.reportEvent->ReportAction("LogContestSpecificEvent",
                                                                                        "MissGoldenLife");
                                            }
                                        }),
                                        onError);
}

void ExtraLifeDisplayer::UseLife() {
    ClassLog.Info("Tapped use life");
    // Later taps in the same offer do nothing, so the fade and the sound run once. The countdown
    // goes on unseen, as Finish sends the request.
    if (usedLife) return;
    usedLife = true;
    FadePanel(0);
    if (useLifeButton) useLifeButton->SetInteractable(false);
    SetInteraction(false);
    if (collaborators.playAudio && collaborators.audioGameConfig) {
        collaborators.playAudio->Play(collaborators.audioGameConfig->extraLife, false);
    }
}

}  // namespace Korvane::Delivery::Game
