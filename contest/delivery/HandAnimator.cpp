/*
 * Swaps the pictures of one hand and moves it with two separate tweens. The move tween shifts this
 * object between its three places, while the sway runs on the parent, so neither overwrites the
 * other's position. Awake must run before any sway, as it finds the parent and its resting x.
 */
#include "contest/delivery/HandAnimator.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Delivery::Game {

using Entity::Gameplay::MoveType;

void HandAnimator::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Entity::GameSpriteConfig>()); }

void HandAnimator::Awake() {
    slide = GetTransform().Parent();
    // Read once, before any sway; a value taken in mid-sway would shift the resting place.
    if (slide) defX = slide->LocalPosition().x;
}

void HandAnimator::SetPreGameState(int handColor) {
    if (prepHandObject) prepHandObject->SetActive(true);
    if (normalHandObject) normalHandObject->SetActive(false);
    if (prepHand && spriteConfig) prepHand->SetSprite(spriteConfig->GetHand(MoveType::Na, handColor));
}

void HandAnimator::SetGameState(int handColor, MoveType newHand) {
    if (prepHandObject) prepHandObject->SetActive(false);
    if (normalHandObject) normalHandObject->SetActive(true);
    if (normalHand && spriteConfig) normalHand->SetSprite(spriteConfig->GetHand(newHand, handColor));
}

void HandAnimator::ChangeHand(MoveType newHand, int handColor) {
    // Na stands for no move to show and gives the closed hand.
    if (newHand == MoveType::Na) {
        SetPreGameState(handColor);
    } else {
        SetGameState(handColor, newHand);
    }
}

void HandAnimator::GoToStart(int handColor) {
    SetPreGameState(handColor);
    MoveTo(localPosStart, StartSeconds);
}

void HandAnimator::ResetOutOfScreen() { MoveTo(localPosOutOfScreen, OutSeconds); }

void HandAnimator::GoToCenter() {
    StopMove();
    // The parent's offset adds to the hand's own place, so a sway left running could hold the hand
    // up to 20 units off the centre.
    EndSlide();
    MoveTo(localPosEnd, CenterSeconds);
}

void HandAnimator::StopMove() {
    if (move) move->Kill(false);
    move.reset();
}

void HandAnimator::MoveTo(Engine::Vector3 target, double seconds) {
    // Ends the earlier move first, so that two tweens never pull at the same local position.
    StopMove();
    move = Engine::Tweens::LocalMove(GetTransform(), target, seconds);
    move->SetLink(Life());
}

void HandAnimator::StartSlide() {
    EndSlide();
    // Set before Slide, which returns at once while the flag is false.
    animating = true;
    Slide();
}

void HandAnimator::Slide() {
    if (!animating || !slide) return;
    auto sequence = Engine::Tweens::NewSequence();
    // With a resting x of 100 the parent goes to 80 in 2 s and back in another 2 s.
    auto out = Engine::Tweens::LocalMoveX(*slide, defX - SwayDistance, SwaySeconds);
    out->SetEase(Engine::Ease::InOutSine);
    auto back = Engine::Tweens::LocalMoveX(*slide, defX, SwaySeconds);
    back->SetEase(Engine::Ease::InOutSine);
    sequence->Append(out).Append(back);
    sequence->SetLink(Life());
    // Each finished cycle starts the next, until EndSlide clears the flag.
    sequence->OnComplete(Life().Guard([this] { Slide(); }));
    slideTween = sequence;
}

void HandAnimator::EndSlide() {
    if (slideTween) slideTween->Kill(false);
    slideTween.reset();
    animating = false;
    if (!slide) return;
    // Eases back from wherever the sway was stopped, so the hand doesn't jump.
    auto back = Engine::Tweens::LocalMoveX(*slide, defX, SwayBackSeconds);
    back->SetEase(Engine::Ease::InOutSine);
    back->SetLink(Life());
}

}  // namespace Korvane::Delivery::Game
