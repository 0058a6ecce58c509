#pragma once
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Lifetime.h"
#include "engine/core/Observable.h"
#include "server/entity/GameInfoEntity.h"

namespace Engine {
class GameObject;
class Image;
}  // namespace Engine
namespace Korvane::Interactor {
class GetGameMedia;
}
namespace Korvane::Delivery::Views {
class AnimatedView;
}

namespace Korvane::Delivery::Game {

// What the won and eliminated screens share: the contest's pictures, the link to more on the main prize and
// the way out, which loads "Boot" again (no reboot) and gives the device its own screen-sleep setting back.
class EndScreenParts {
public:
    using SceneLoad = std::function<void(std::string_view sceneName)>;
    static constexpr const char* BootSceneName = "Boot";

    // The link button to more on the main prize, as the scene data places it: its object (shown only when the
    // prize has an address), its address field and the signal it gives just before it opens the address.
    struct MoreInfoLink {
        Engine::GameObject* object = nullptr;
        std::string* url = nullptr;
        const Engine::Observable<std::string>* onOpeningUrl = nullptr;
    };

    // The contest's background, and its game-finished foreground (the foreground stays off until one arrives).
    static void LoadImages(Interactor::GetGameMedia* media, Engine::Image* background, Engine::Image* foreground,
                           const Engine::Lifetime& life);
    // Shown with the main prize's address when it has one, else hidden.
    static void SetUpMoreInfo(const MoreInfoLink& link, const std::optional<Entity::GameInfoEntity>& game);
    // Animates the screen out and, after the standard animation time, loads "Boot".
    static void LeaveToBoot(Views::AnimatedView& view, const SceneLoad& loadScene);
};

}  // namespace Korvane::Delivery::Game
