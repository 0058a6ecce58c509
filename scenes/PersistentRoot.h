#pragma once
#include <memory>

#include "engine/scene/GameObject.h"

namespace Korvane::Delivery {
class DialogView;
class PlayAudio;
class ToastView;
}  // namespace Korvane::Delivery
namespace Korvane::Entity {
class AnimationConfig;
struct AudioConfig;
class SpriteConfig;
}  // namespace Korvane::Entity
namespace Korvane::Interactor {
class ApplicationSettings;
}

namespace Korvane::Scenes {

// The scene data of the object tree that survives scene loads until a soft reboot: the configuration assets of
// the app-wide container and its view objects (the audio player, the toast, the dialog and the desktop
// stand-in for the phone's alert).
class PersistentRoot {
public:
    static constexpr int AudioSources = 8;

    struct Assets {
        std::shared_ptr<Interactor::ApplicationSettings> applicationSettings;
        std::shared_ptr<Entity::AnimationConfig> animationConfig;
        std::shared_ptr<Entity::AudioConfig> audioConfig;
        std::shared_ptr<Entity::SpriteConfig> spriteConfig;
    };
    struct Views {
        Delivery::PlayAudio* playAudio = nullptr;
        Delivery::ToastView* toastView = nullptr;
        Delivery::DialogView* dialogView = nullptr;
    };

    static Assets MakeAssets();
    // Builds the view objects under root, and the HTTP event bridge.
    static Views Build(Engine::GameObject& root);
};

}  // namespace Korvane::Scenes
