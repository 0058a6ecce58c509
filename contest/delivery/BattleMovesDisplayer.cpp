/*
 * Shows the hand buttons of a battle and takes the player's one choice per turn. A click locks the
 * choice, redraws the icons, passes the hand to SelectHandInBattle and then notifies the click
 * subscribers. The lock lasts until the buttons are enabled again. Button index, icon index and
 * the TruskHand value are the same number throughout, so the arrays must follow the order of the
 * enum.
 */
#include "contest/delivery/BattleMovesDisplayer.h"

#include "contest/interactor/SelectHandInBattle.h"
#include "engine/core/MainLoop.h"
#include "engine/core/Scheduler.h"
#include "engine/ui/Image.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"
#include "frame/interactor/IPlayAudio.h"

namespace Korvane::Delivery::Game {

using Entity::Game::TruskHand;

void BattleMovesDisplayer::Inject(Engine::Resolver& resolve) {
    Collaborators found;
    found.selectHandInBattle = &resolve.Get<Interactor::Game::SelectHandInBattle>();
    found.spriteConfig = &resolve.Get<Entity::GameSpriteConfig>();
    found.audioGameConfig = &resolve.Get<Entity::AudioGameConfig>();
    found.playAudio = &resolve.Get<Interactor::IPlayAudio>();
    Setup(found);
}

void BattleMovesDisplayer::Awake() {
    for (int i = 0; i < ButtonCount; ++i) {
        if (!handButtons[i]) continue;
        // The guard ties the handler, which uses this, to the component's life.
        handButtons[i]->OnClick().Subscribe(Life().Guard([this, i](const Engine::Unit&) {
            SelectHand(static_cast<TruskHand>(i));
        }));
    }
    ResetChoiceButtons();
    EnableChoiceButtons(false);
}

void BattleMovesDisplayer::ResetChoiceButtons() {
    for (int i = 0; i < ButtonCount; ++i) {
        if (handIcons[i] && collaborators.spriteConfig) {
            handIcons[i]->SetSprite(collaborators.spriteConfig->NormalIcon(static_cast<TruskHand>(i)));
        }
    }
    // Also clears the hand held by the use case, so a reset is more than a redraw.
    if (collaborators.selectHandInBattle) collaborators.selectHandInBattle->Select(TruskHand::NoChoice);
}

void BattleMovesDisplayer::SetInteractable(bool state) {
    for (UIButton* button : handButtons) {
        if (button) button->SetInteractable(state);
    }
}

void BattleMovesDisplayer::EnableChoiceButtons(bool state) {
    SetInteractable(state);
    // Only enabling lifts the lock. Disabling leaves it alone, so
    // DisableAllChoiceButtonsIfNoMovePicked can still tell that a move was picked and keep its
    // icon highlighted.
    if (state) choiceLocked = false;
}

void BattleMovesDisplayer::ResetAndEnableChoiceButtons() {
    ResetChoiceButtons();
    EnableChoiceButtons(true);
}

void BattleMovesDisplayer::ForceDisableAllChoiceButtons() {
    SetInteractable(false);
    for (int i = 0; i < ButtonCount; ++i) {
        if (handIcons[i] && collaborators.spriteConfig) {
            handIcons[i]->SetSprite(collaborators.spriteConfig->DisabledIcon(static_cast<TruskHand>(i)));
        }
    }
}

void BattleMovesDisplayer::DisableAllChoiceButtonsIfNoMovePicked() {
    if (!choiceLocked) ForceDisableAllChoiceButtons();
}

void BattleMovesDisplayer::SelectHand(TruskHand selection) {
    if (choiceLocked) return;
    SetInteractable(false);
    for (int i = 0; i < ButtonCount; ++i) {
        if (!handIcons[i] || !collaborators.spriteConfig) continue;
        const auto hand = static_cast<TruskHand>(i);
        handIcons[i]->SetSprite(hand == selection ? collaborators.spriteConfig->SelectedIcon(hand)
                                                  : collaborators.spriteConfig->DisabledIcon(hand));
    }
    // Locked and stored before the event goes out, so subscribers find the choice already made,
    // and a nested SelectHand returns at once.
    choiceLocked = true;
    if (collaborators.selectHandInBattle) collaborators.selectHandInBattle->Select(selection);
    onMoveButtonClicked.OnNext(Engine::Unit{});
    // The sound is played later from the scheduler, so its collaborators are checked when it
    // fires.
    Engine::MainLoop::Current().GetScheduler().After(
        SelectSoundDelaySeconds,
        [this] {
            if (collaborators.playAudio && collaborators.audioGameConfig) {
                collaborators.playAudio->Play(collaborators.audioGameConfig->buttonSelect, false);
            }
        },
        Engine::TimeKind::Game, &Life());
}

}  // namespace Korvane::Delivery::Game
