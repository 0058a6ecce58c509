#pragma once
#include "engine/core/CompositeDisposable.h"
#include "engine/scene/Component.h"
#include "frame/entity/SoundClip.h"
#include "home/interactor/IRefreshable.h"

namespace Engine {
class Button;
}
namespace Korvane::Gateway {
class IAudioConfigurationGateway;
}
namespace Korvane::Interactor {
class IPlayAudio;
}
namespace Korvane::Delivery {
class UITweenedToggle;
}

namespace Korvane::Delivery::Settings {

// The sound switch: a tap inverts the stored sound and music flags (each on its own) and starts or stops the
// music; the switch shows the sound flag.
class SoundToggle final : public Engine::Component, public Interactor::IRefreshable {
public:
    static constexpr float FadeSpeed = 0.4f;

    // Editor fields.
    Delivery::UITweenedToggle* toggle = nullptr;
    Engine::Button* button = nullptr;
    Entity::SoundClipPtr musicToPlay;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Gateway::IAudioConfigurationGateway& audio, Interactor::IPlayAudio& play);
    void ToggleSound();
    void Refresh() override;

private:
    Gateway::IAudioConfigurationGateway* audioConfiguration = nullptr;
    Interactor::IPlayAudio* playAudio = nullptr;
    Engine::CompositeDisposable subscriptions;
};

}  // namespace Korvane::Delivery::Settings
