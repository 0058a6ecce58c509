/*
 * Draws a list of moves as icons, one per slot, with list index 0 in slot 0. A caller can pass a
 * whole list, or push single moves to the front of a local deque, which is trimmed to the slot
 * count and drawn through the same path. Slots beyond the end of the list get a null icon and
 * their image is disabled.
 */
#include "contest/delivery/HistoryDisplayer.h"

#include "engine/scene/Transform.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "frame/entity/GameSpriteConfig.h"

namespace Korvane::Delivery::Game {

using Entity::Gameplay::MoveType;

void HistoryDisplayer::Inject(Engine::Resolver& resolve) { Setup(resolve.Get<Entity::GameSpriteConfig>()); }

void HistoryDisplayer::UpdateHistory(const std::vector<MoveType>& history) {
    for (int slot = 0; slot < Slots && slot < static_cast<int>(moveImages.size()); ++slot) {
        Engine::SpritePtr icon;
        if (slot < static_cast<int>(history.size()) && spriteConfig) {
            icon = spriteConfig->GetIconByHandAndIndex(history[slot], slot);
        }
        Show(moveImages[slot], std::move(icon));
    }
}

void HistoryDisplayer::Show(Engine::Image* image, Engine::SpritePtr icon) {
    if (!image) return;
    image->SetEnabled(icon != nullptr);
    if (!animate) {
        image->SetSprite(std::move(icon));
        return;
    }
    Engine::Transform& t = image->GetTransform();
    auto down = Engine::Tweens::Scale(t, 0.0f, animationTime);
    down->SetEase(Engine::Ease::InSine).SetLink(image->Life());
    // The callback is guarded by the image's life and copies the duration, so it does not touch
    // this component. With a null icon the image simply stays at scale 0.
    down->OnComplete(image->Life().Guard([image, icon, seconds = animationTime] {
        if (!icon) return;
        image->SetSprite(icon);
        auto up = Engine::Tweens::Scale(image->GetTransform(), 1.0f, seconds);
        up->SetEase(Engine::Ease::InSine).SetLink(image->Life());
    }));
}

void HistoryDisplayer::RecoverMoveHistory(const std::vector<MoveType>& cachedMoves) {
    localHistory.clear();
    // Each store pushes to the front, so the newest-first cache is walked from its oldest end: for
    // A, B, C it pushes C, B, A and the deque ends as A, B, C.
    for (auto it = cachedMoves.rbegin(); it != cachedMoves.rend(); ++it) StoreAndDisplayLocalHistory(*it);
    HasMovesToRecover = false;
}

void HistoryDisplayer::StoreAndDisplayLocalHistory(MoveType move) {
    localHistory.push_front(move);
    while (localHistory.size() > Slots) localHistory.pop_back();
    UpdateHistory(std::vector<MoveType>(localHistory.begin(), localHistory.end()));
}

}  // namespace Korvane::Delivery::Game
