/*
 * Fills the pictures and prize link of a contest's end screen and takes the player back to the
 * boot scene. The functions are static and keep no state: the calling view passes in its scene
 * objects, and its lifetime guards the picture callbacks and the delayed scene load.
 */
#include "contest/delivery/EndScreenParts.h"

#include "contest/interactor/GetGameMedia.h"
#include "engine/core/MainLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Image.h"
#include "frame/delivery/views/AnimatedView.h"

namespace Korvane::Delivery::Game {

void EndScreenParts::LoadImages(Interactor::GetGameMedia* media, Engine::Image* background, Engine::Image* foreground,
                                const Engine::Lifetime& life) {
    // Switched off before the media check, so that no empty picture shows when there is no media
    // source or no sprite arrives.
    if (foreground) foreground->SetEnabled(false);
    if (!media) return;
    media->GetBackgroundImage(life.Guard([background](Engine::SpritePtr sprite) {
        if (sprite && background) background->SetSprite(std::move(sprite));
    }));
    media->GetGameFinishedForegroundImage(life.Guard([foreground](Engine::SpritePtr sprite) {
        if (!sprite || !foreground) return;
        foreground->SetEnabled(true);
        foreground->SetSprite(std::move(sprite));
    }));
}

void EndScreenParts::SetUpMoreInfo(const MoreInfoLink& link, const std::optional<Entity::GameInfoEntity>& game) {
    // No contest, no main prize and an empty address all end as an empty string, which hides the
    // link object below.
    const std::string address = game && game->MainPrize() ? game->MainPrize()->MoreInfoUrl() : std::string();
    if (link.url) *link.url = address;
    if (link.object) link.object->SetActive(!address.empty());
}

void EndScreenParts::LeaveToBoot(Views::AnimatedView& view, const SceneLoad& loadScene) {
    view.AnimateOut();
    Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::SystemSetting);
    const Entity::AnimationConfig* config = view.GetAnimationConfig();
    const double wait = config ? config->GetTime(Entity::AnimationType::Standard) : 0;
    // Without an animation config the wait is 0, but the load still goes through the scheduler.
    // The callback holds its own copy of loadScene, as the reference may be gone by then.
    Engine::MainLoop::Current().GetScheduler().After(
        wait,
        [loadScene] {
            if (loadScene) {
                loadScene(BootSceneName);
            } else if (auto* scenes = Engine::SceneManager::CurrentOrNull()) {
                scenes->LoadScene(BootSceneName);
            }
        },
        Engine::TimeKind::Game, &view.Life());
}

}  // namespace Korvane::Delivery::Game
