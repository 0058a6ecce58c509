#pragma once
#include <memory>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "tests/support/TestLoop.h"

namespace WidgetTests {

// A main loop on the virtual clock with a scene manager, an event system and a silent mixer: enough for the
// widgets to live, animate and take pointer events in tests.
struct WidgetScene {
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
    Engine::EventSystem events;
    Engine::AudioMixer mixer{std::make_unique<Engine::NullAudioBackend>(), &loop.Loop()};

    Engine::GameObject& Root(const char* name, Engine::TransformKind kind = Engine::TransformKind::Plain) {
        return Engine::GameObject::Create(name, kind);
    }
};

}  // namespace WidgetTests
