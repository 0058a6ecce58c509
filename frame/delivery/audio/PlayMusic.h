#pragma once
#include "engine/scene/Component.h"
#include "frame/entity/SoundClip.h"

namespace Korvane::Interactor {
class IPlayAudio;
}

namespace Korvane::Delivery {

// Starts a view's music when its object starts, or each time its view is about to appear; the music
// playing before fades out while the new one starts (the same music is only re-levelled).
class PlayMusic final : public Engine::Component {
public:
    enum class PlayMode { OnStart = 0, OnViewWillAppear = 1 };
    static constexpr float ChangeFadeSpeed = 0.4f;

    Entity::SoundClipPtr music = std::make_shared<Entity::SoundClip>();
    PlayMode playMode = PlayMode::OnStart;

    void Inject(Engine::Resolver& resolve) override;
    void SetPlayAudio(Interactor::IPlayAudio& value) { playAudio = &value; }
    void OnMessage(std::string_view message, const std::any& argument) override;
    void Play();

protected:
    void Start() override {
        if (playMode == PlayMode::OnStart) Play();
    }

private:
    Interactor::IPlayAudio* playAudio = nullptr;
};

}  // namespace Korvane::Delivery
