/*
 * Checks that a scene loader replaces the loaded scenes with the one it names, either by itself on
 * start or when Load is called, and that it only logs when no name is set. Each test registers
 * scene builders on a fresh FrameScene, loads the first scene and steps a few frames before it
 * looks at what is loaded.
 */
#include <gtest/gtest.h>

#include "frame/delivery/views/SceneLoader.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::SceneLoader;

TEST(SceneLoaderTest, LoadsItsSceneAloneOnStartOrWhenAsked) {
    FrameScene frame;
    frame.Register("Start", [](Engine::Scene&) {
        auto& loader = Engine::GameObject::Create("Loader").AddComponent<SceneLoader>();
        loader.sceneToLoad = "Next";
        loader.loadOnStart = true;
    });
    frame.Register("Next", [](Engine::Scene&) { Engine::GameObject::Create("Marker"); });
    frame.Register("Idle", [](Engine::Scene&) {
        Engine::GameObject::Create("Loader").AddComponent<SceneLoader>().sceneToLoad = "Start";
    });

    frame.scenes.LoadScene("Idle");
    frame.loop.Frames(3);
    EXPECT_TRUE(frame.scenes.IsLoaded("Idle")) << "without loadOnStart it waits to be asked";

    // One call sets off two loads: Load brings in Start, whose own loader has loadOnStart set and
    // goes on to Next.
    frame.scenes.FindObjectOfType<SceneLoader>()->Load();
    frame.loop.Frames(3);
    EXPECT_TRUE(frame.scenes.IsLoaded("Next"));
    EXPECT_FALSE(frame.scenes.IsLoaded("Start"));
    EXPECT_FALSE(frame.scenes.IsLoaded("Idle"));
    EXPECT_NE(frame.scenes.Find("Marker"), nullptr);
}

TEST(SceneLoaderTest, WithoutASceneNameItLogsAndStays) {
    FrameScene frame;
    frame.Register("Here", [](Engine::Scene&) { Engine::GameObject::Create("Loader").AddComponent<SceneLoader>().loadOnStart = true; });
    frame.scenes.LoadScene("Here");
    frame.loop.Frames(3);
    EXPECT_TRUE(frame.logs.Contains("[SceneLoader] No scene specified to load!"));
    EXPECT_TRUE(frame.scenes.IsLoaded("Here"));
}

}  // namespace
}  // namespace FrameTests
