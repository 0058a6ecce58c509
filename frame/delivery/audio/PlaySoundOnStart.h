/*
 * Declares a component with a clip and a borrowed audio player, which Inject or SetPlayAudio must
 * supply before Start for the sound to be heard.
 */
#pragma once
#include "engine/scene/Component.h"
#include "frame/entity/SoundClip.h"

namespace Korvane::Interactor {
class IPlayAudio;
}

namespace Korvane::Delivery {

// Plays one sound, once, when its object starts.
class PlaySoundOnStart final : public Engine::Component {
public:
    Entity::SoundClipPtr clip = std::make_shared<Entity::SoundClip>();

    void Inject(Engine::Resolver& resolve) override;
    void SetPlayAudio(Interactor::IPlayAudio& value) { playAudio = &value; }

protected:
    void Start() override;

private:
    Interactor::IPlayAudio* playAudio = nullptr;
};

}  // namespace Korvane::Delivery
