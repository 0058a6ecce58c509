/*
 * Checks how a scene is loaded together with the companions its configuration lists, and when the
 * completion callback runs. The fixture registers four scenes whose builders count their builds,
 * so a double load shows as a count of two. Load passes the fixture's configuration and counts
 * completions, after which a test steps frames, with a longer load time where the waiting matters.
 * The last test follows the progress stream of a single load operation.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "frame/delivery/views/UIViewLoader.h"
#include "tests/frame/views/FrameScene.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::Views::UIViewLoader;
using Korvane::Entity::PreloadScene;
using Korvane::Entity::SceneReference;

class UIViewLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* path : {"views/Home", "views/Cards", "views/Popups", "views/Lobby"}) {
            // The path is captured by value because the builder runs after this loop has ended,
            // when the loop variable is gone.
            frame.Register("", [this, path](Engine::Scene&) { ++builds[path]; }, path);
        }
        configuration = FrameScene::Configuration();
        configuration->preloadScenes.push_back(
            PreloadScene{SceneReference{"views/Home"}, {SceneReference{"views/Cards"}, SceneReference{"views/Popups"}}});
        // A second entry for Home, there to be ignored: Lobby must not come in along with Home.
        configuration->preloadScenes.push_back(PreloadScene{SceneReference{"views/Home"}, {SceneReference{"views/Lobby"}}});
    }

    void Load(const std::string& path) {
        UIViewLoader::LoadSceneWithView(SceneReference{path}, configuration.get(), [this] { ++completions; });
    }

    FrameScene frame;
    Korvane::Delivery::Views::UIStoryboardConfigurationPtr configuration;
    // Keyed by path. A scene that was not built has no entry, so comparing the whole map also
    // proves that nothing else was loaded. Reading with builds[path] adds a zero entry and would
    // upset such a comparison.
    std::map<std::string, int> builds;
    int completions = 0;
};

TEST_F(UIViewLoaderTest, TheFirstPreloadEntryOfTheSceneNamesItsCompanions) {
    auto companions = UIViewLoader::GetScenesToPreloadAsWell(SceneReference{"views/Home"}, configuration.get());
    EXPECT_EQ(companions, (std::vector<SceneReference>{SceneReference{"views/Cards"}, SceneReference{"views/Popups"}}));
    // Entries are looked up by their main scene. Lobby appears only as a companion, so it has none
    // of its own.
    EXPECT_TRUE(UIViewLoader::GetScenesToPreloadAsWell(SceneReference{"views/Lobby"}, configuration.get()).empty());
    EXPECT_TRUE(UIViewLoader::GetScenesToPreloadAsWell(SceneReference{"views/Home"}, nullptr).empty());
}

TEST_F(UIViewLoaderTest, LoadsTheSceneWithItsCompanionsAdditivelyAndCompletesOnceAfterAll) {
    // With loads of three frames, two frames are too few and five are enough.
    frame.scenes.SetLoadFrames(3);
    Load("views/Home");
    EXPECT_EQ(completions, 0);
    frame.loop.Frames(2);
    EXPECT_EQ(completions, 0) << "not before the loads are done";
    frame.loop.Frames(3);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(builds, (std::map<std::string, int>{{"views/Home", 1}, {"views/Cards", 1}, {"views/Popups", 1}}));
    for (auto* path : {"views/Home", "views/Cards", "views/Popups"}) EXPECT_TRUE(frame.scenes.IsLoaded(path));
    // Further frames would bring out a late second completion.
    frame.loop.Frames(3);
    EXPECT_EQ(completions, 1);
}

TEST_F(UIViewLoaderTest, WithEverythingLoadedTheCompletionRunsBeforeReturning) {
    frame.scenes.LoadSceneNow("views/Lobby");
    Load("views/Lobby");
    // No frame has been stepped yet, so the callback ran inside Load. Callers must have their
    // state ready before they ask for a scene.
    EXPECT_EQ(completions, 1) << "a loaded scene without a preload entry";

    for (auto* path : {"views/Home", "views/Cards", "views/Popups"}) frame.scenes.LoadSceneNow(path);
    Load("views/Home");
    EXPECT_EQ(completions, 2) << "a preload entry whose companions are loaded";
    EXPECT_EQ(builds["views/Home"], 1);
}

TEST_F(UIViewLoaderTest, OnlyTheMissingCompanionsAreLoaded) {
    frame.scenes.LoadSceneNow("views/Home");
    frame.scenes.LoadSceneNow("views/Cards");
    Load("views/Home");
    frame.loop.Frames(2);
    EXPECT_EQ(completions, 1);
    // Home and Cards keep the count of 1 from the direct loads above; Load added only Popups.
    EXPECT_EQ(builds, (std::map<std::string, int>{{"views/Home", 1}, {"views/Cards", 1}, {"views/Popups", 1}}));
}

TEST_F(UIViewLoaderTest, ASceneStillLoadingIsNotLoadedTwice) {
    frame.scenes.SetLoadFrames(3);
    Load("views/Lobby");
    frame.loop.Frames(1);
    // The second request arrives one frame into a three-frame load. It waits for the running load
    // instead of starting another, yet each request gets its own callback: one build, two
    // completions.
    Load("views/Lobby");
    frame.loop.Frames(4);
    EXPECT_EQ(builds["views/Lobby"], 1);
    EXPECT_EQ(completions, 2);
}

TEST_F(UIViewLoaderTest, AnEmptyPathOrASceneOutsideTheBuildNeverCompletes) {
    Load("");
    EXPECT_TRUE(
        frame.logs.Contains("[UIViewLoader] Scene path is not valid while loading scene prior to segue perform."));
    // This path is well formed, but no scene is registered under it. The failure is logged with
    // the path and the callback is dropped, so a caller hears nothing back.
    Load("views/Missing");
    frame.loop.Frames(3);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(frame.logs.Contains("views/Missing"));
}

TEST_F(UIViewLoaderTest, ProgressIsReportedEveryFrameAndOnceMoreAtTheEndThenTheStreamEnds) {
    frame.scenes.SetLoadFrames(2);
    // The load is started here directly, and ToObservable is handed the running operation to
    // watch.
    auto operation = frame.scenes.LoadSceneAsync("views/Lobby");
    std::vector<std::string> heard;
    std::vector<float> progress;
    auto subscription = UIViewLoader::ToObservable(operation).Subscribe(
        [&](const float& p) {
            progress.push_back(p);
            heard.push_back("progress");
        },
        [&] { heard.push_back(frame.scenes.IsLoaded("views/Lobby") ? "end after the load" : "end too early"); });
    frame.loop.Frames(4);
    ASSERT_FALSE(progress.empty());
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    // Equal neighbours count as sorted, so progress may stand still but must not fall back.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "end after the load");
    // The end handler noted whether the scene was loaded at that very moment, so one matching line
    // means one end, and not an early one.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), "end after the load"), 1);

    // A subscriber that comes after the load hears only the end, at once.
    std::vector<std::string> late;
    UIViewLoader::ToObservable(operation).Subscribe([&](const float&) { late.push_back("progress"); },
                                                    [&] { late.push_back("end"); });
    EXPECT_EQ(late, std::vector<std::string>{"end"});
    subscription.Dispose();
}

}  // namespace
}  // namespace FrameTests
