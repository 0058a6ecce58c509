/*
 * Keeps a player's match count, victory count and hearts on screen in step with the numbers it is
 * given. UpdateGameStats compares new values with the stored ones: counts that grew flash, and a
 * lower heart count goes through LostLife, which plays the sound and marks hearts as used after a
 * delay. Once an extra life is in use, the golden display replaces the hearts and the heart logic
 * is bypassed. The stored lives value is the number of hearts left, not the number of lives.
 */
#include "contest/delivery/PlayerStatsDisplayer.h"

#include <string>

#include "contest/interactor/IShowTension.h"
#include "contest/interactor/UseExtraLife.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTweens.h"
#include "frame/delivery/decoration/UIEmitter.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Game {

void PlayerStatsDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.spriteConfig = &resolve.Get<Entity::GameSpriteConfig>();
    found.audioGameConfig = &resolve.Get<Entity::AudioGameConfig>();
    found.playAudio = &resolve.Get<Interactor::IPlayAudio>();
    found.useExtraLife = &resolve.Get<Interactor::Game::UseExtraLife>();
    found.showTension = &resolve.Get<Interactor::Game::IShowTension>();
    found.reportEvent = &resolve.Get<Interactor::Tracking::IReportEvent>();
    Setup(found);
}

void PlayerStatsDisplayer::Setup(const Collaborators& found) {
    collaborators = found;
    if (collaborators.useExtraLife) {
        // The stored values are passed back unchanged, so nothing flashes. The heart count in the
        // third argument is not read, because the extra-life branch returns before using it.
        collaborators.useExtraLife->OnUsed().Subscribe(
            Life().Guard([this](const Engine::Unit&) { UpdateGameStats(matches, victories, lives, true); }));
    }
}

// Writes the labels and fields directly instead of going through UpdateGameStats, so a reset
// causes no flash and no loss sound.
void PlayerStatsDisplayer::Reset() {
    if (matchesCount) matchesCount->SetText("0");
    if (victoriesCount) victoriesCount->SetText("0");
    lives = 2;
    matches = 0;
    victories = 0;
    ResetLives();
}

// Restores only the sprites; the stored heart count is set by Reset.
void PlayerStatsDisplayer::ResetLives() {
    for (Engine::Image* heart : hearts) {
        if (heart && collaborators.spriteConfig) heart->SetSprite(collaborators.spriteConfig->redHeartFull);
    }
}

void PlayerStatsDisplayer::Flash(Engine::Text* label) {
    if (!label) return;
    auto sequence = Engine::Tweens::NewSequence();
    auto up = Engine::UiTweens::ColorTo(*label, FlashColor, FlashInSeconds);
    up->SetEase(Engine::Ease::OutSine);
    // The flash ends on white whatever the label's colour was before, so white is its resting
    // colour.
    auto down = Engine::UiTweens::ColorTo(*label, Engine::Color::White(), FlashOutSeconds);
    down->SetEase(Engine::Ease::InSine);
    sequence->Append(up).Append(down);
    sequence->SetLink(label->Life());
}

void PlayerStatsDisplayer::UpdateGameStats(int matchesPlayer, int victoriesHad, int currentLives, bool usedExtraLife) {
    // Both comparisons must run before the new values are stored, or no growth would be seen.
    if (matchesPlayer > matches) Flash(matchesCount);
    if (victoriesHad > victories) Flash(victoriesCount);
    matches = matchesPlayer;
    victories = victoriesHad;
    if (matchesCount) matchesCount->SetText(std::to_string(matches));
    if (victoriesCount) victoriesCount->SetText(std::to_string(victories));
    if (usedExtraLife) {
        if (extraLivesPanel) extraLivesPanel->SetActive(true);
        if (normalLivesPanel) normalLivesPanel->SetActive(false);
        if (collaborators.showTension) collaborators.showTension->EnableGoldenLifeMode();
        if (uiEmitter) uiEmitter->Play();
        // UpdateGameStats can come here many times with the extra life in use, and Reset does not
        // clear this flag, so the event is reported at most once per component.
        if (!usedGoldenLife) {
            usedGoldenLife = true;
            if (collaborators.reportEvent) {
                collaborators.reportEvent->ReportAction("LogContestSpecificEvent", "UseGoldenLife");
            }
        }
        return;
    }
    if (normalLivesPanel) normalLivesPanel->SetActive(true);
    if (extraLivesPanel) extraLivesPanel->SetActive(false);
    const int heartsLeft = currentLives - 1;
    // The heartbeat starts with the first heart lost: full hearts do not beat.
    if (heartsLeft < lives) {
        LostLife(heartsLeft);
        if (heartsLeft >= 0 && collaborators.showTension) collaborators.showTension->SetTensionToLife(heartsLeft);
    }
}

void PlayerStatsDisplayer::LostLife(int currentLives) {
    if (normalLivesPanel) normalLivesPanel->SetActive(true);
    if (collaborators.playAudio && collaborators.audioGameConfig) {
        collaborators.playAudio->Play(collaborators.audioGameConfig->lossLife, false);
    }
    // The lost-heart copy is made only when 1 or 0 hearts remain; at -1 there was no heart left to
    // lose.
    if ((currentLives == 0 || currentLives == 1) && lostHeartTemplate && normalLivesPanel) {
        Engine::GameObject::Instantiate(lostHeartTemplate, normalLivesPanel).SetActive(true);
    }
    lives = currentLives;
    // The callback reads lives when it fires, not when it was scheduled. After two losses within
    // the delay both callbacks therefore draw the latest state, and after a Reset in between they
    // change nothing. Passing this component's life ties the timer to it.
    Engine::MainLoop::Current().GetScheduler().After(
        HeartUsedDelaySeconds,
        [this] {
            if (!collaborators.spriteConfig) return;
            const auto& used = collaborators.spriteConfig->redHeartUsed;
            if (lives == 0) {
                for (Engine::Image* heart : hearts) {
                    if (heart) heart->SetSprite(used);
                }
            } else if (lives == 1 && hearts[1]) {
                // With one heart left it is the second image that turns used, so hearts are spent
                // from the end of the array.
                hearts[1]->SetSprite(used);
            }
        },
        Engine::TimeKind::Game, &Life());
}

}  // namespace Korvane::Delivery::Game
