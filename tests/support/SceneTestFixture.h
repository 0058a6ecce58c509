#pragma once
#include <gtest/gtest.h>

#include "engine/scene/SceneManager.h"
#include "engine/scene/Screen.h"
#include "tests/support/TestLoop.h"

namespace TestSupport {

// A main loop on the virtual clock with a scene manager on it, and the default 540 x 960 screen.
class SceneTest : public ::testing::Test {
protected:
    SceneTest() { Engine::Screen::Reset(); }

    // A registered scene built by fn, loaded additively at once.
    Engine::Scene& BuildScene(const std::string& name, Engine::SceneBuilder fn) {
        scenes.Register(name, "scenes/" + name + ".scene", std::move(fn));
        return *scenes.LoadSceneNow(name);
    }

    TestLoop loop;
    Engine::SceneManager scenes{loop.Loop()};
};

}  // namespace TestSupport
