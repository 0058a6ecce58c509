/*
 * Checks how scenes are loaded, replaced and searched, and how objects are moved between parents
 * and copied from prefabs. One fixture registers build callbacks under a name and a path and
 * counts wakes and destructions through pointers handed to its markers; the other works on objects
 * created directly. Asynchronous and single loads are only requested by the call and take effect
 * while frames run, so those tests compare the state before and after advancing the loop.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

class Marker : public Component {
public:
    // Optional: tests that need a marker merely as something to find or inject leave both counters
    // null.
    int* awakeCount = nullptr;
    int* destroyCount = nullptr;

protected:
    void Awake() override {
        if (awakeCount) ++*awakeCount;
    }
    void OnDestroy() override {
        if (destroyCount) ++*destroyCount;
    }
};

class SceneLoading : public ::testing::Test, protected TestSupport::SceneRig {
protected:
    SceneLoading() {
        for (const char* name : {"Boot", "Dashboard", "LobbyView", "BattleView"}) {
            std::string n = name;
            // The callback runs long after this loop has ended, so it holds its own copy of the
            // name; the counters are reached through the fixture.
            scenes.Register(n, "scenes/views/" + n + ".scene", [this, n](Scene& scene) {
                auto& root = scene.CreateRoot(n + "Root");
                auto& m = root.AddComponent<Marker>();
                // Set during the build, which is before the marker wakes, so the first Awake is
                // already counted.
                m.awakeCount = &awakes;
                m.destroyCount = &destroys;
                // An object created without a parent during the build belongs to the scene being built.
                GameObject::Create(n + "Extra");
            });
        }
    }
    int awakes = 0;
    int destroys = 0;
};

TEST_F(SceneLoading, AnAdditiveLoadReportsProgressEveryFrameAndCompletesOnceWithItsObjectsAwake) {
    scenes.SetLoadFrames(3);
    auto op = scenes.LoadSceneAsync("scenes/views/LobbyView.scene");
    ASSERT_TRUE(op);
    std::vector<float> progress;
    int completions = 0;
    bool loadedAtCompletion = false;
    // Starts at -1 so that a handler that never ran differs from one that ran before anything
    // woke.
    int awakesAtCompletion = -1;
    auto s1 = op->OnProgress().Subscribe([&](float p) { progress.push_back(p); });
    auto s2 = op->OnCompleted().Subscribe([&] {
        ++completions;
        loadedAtCompletion = scenes.IsLoaded("LobbyView");
        awakesAtCompletion = awakes;
    });
    EXPECT_FALSE(scenes.IsLoaded("scenes/views/LobbyView.scene"));
    EXPECT_FLOAT_EQ(op->Progress(), 0);
    loop.Frames(1);
    EXPECT_FALSE(op->IsDone());
    EXPECT_FALSE(scenes.IsLoaded("LobbyView"));
    // Five frames in total for a load of three: the surplus shows that neither progress nor
    // completion is reported again afterwards.
    loop.Frames(4);
    // An assertion rather than an expectation, since the lines below index into the vector.
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_FLOAT_EQ(progress[0], 1.0f / 3);
    EXPECT_FLOAT_EQ(progress[1], 2.0f / 3);
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(loadedAtCompletion);
    // One, because just the root carries a marker; the extra object has none.
    EXPECT_EQ(awakesAtCompletion, 1);
    EXPECT_TRUE(op->IsDone());
    ASSERT_NE(op->Result(), nullptr);
    EXPECT_EQ(op->Result()->Name(), "LobbyView");
    EXPECT_EQ(op->Result()->RootObjects().size(), 2u);  // the root and the object created by Create
    EXPECT_TRUE(scenes.IsLoaded("LobbyView"));
    EXPECT_TRUE(scenes.IsLoaded("scenes/views/LobbyView.scene"));
}

TEST_F(SceneLoading, AnUnknownSceneIsRefusedWithAnError) {
    TestSupport::LogCapture log;
    // An unregistered or empty name yields a null operation, so callers have to test the result
    // before subscribing to it.
    EXPECT_EQ(scenes.LoadSceneAsync("scenes/views/Missing.scene"), nullptr);
    EXPECT_FALSE(scenes.LoadScene("Missing"));
    EXPECT_FALSE(scenes.LoadSceneAsync(""));
    EXPECT_TRUE(log.Contains("not in the build"));
}

TEST_F(SceneLoading, ASingleLoadReplacesEveryLoadedSceneAtTheSafePointButKeepsThePersistentRoot) {
    // Loads within the call: both markers are awake without a frame having run.
    scenes.LoadSceneNow("Boot");
    scenes.LoadSceneNow("LobbyView");
    auto& keeper = GameObject::Create("AudioPlayer");
    // Moves the object out of the scene it was created in; the child added afterwards lives under
    // it and survives as well.
    scenes.MakePersistent(keeper);
    auto& keeperChild = keeper.CreateChild("Toast");
    EXPECT_EQ(awakes, 2);

    // True means accepted, not done. The old scenes stay until the frame reaches its safe point,
    // so code running in the current frame keeps its objects.
    ASSERT_TRUE(scenes.LoadScene("Dashboard"));
    EXPECT_TRUE(scenes.IsLoaded("Boot"));  // not before the frame's safe point
    loop.Frames(1);
    EXPECT_FALSE(scenes.IsLoaded("Boot"));
    EXPECT_FALSE(scenes.IsLoaded("LobbyView"));
    EXPECT_TRUE(scenes.IsLoaded("Dashboard"));
    // One marker each from the two replaced scenes; the third wake belongs to the new one.
    EXPECT_EQ(destroys, 2);
    EXPECT_EQ(awakes, 3);
    EXPECT_EQ(scenes.ActiveScene()->Name(), "Dashboard");
    EXPECT_EQ(scenes.Find("AudioPlayer"), &keeper);
    EXPECT_EQ(scenes.Find("AudioPlayer/Toast"), &keeperChild);
    // The persistent root is not listed among the loaded scenes.
    ASSERT_EQ(scenes.LoadedScenes().size(), 1u);
}

TEST_F(SceneLoading, ASingleLoadCancelsAdditiveLoadsStillRunning) {
    scenes.SetLoadFrames(2);
    auto op = scenes.LoadSceneAsync("LobbyView");
    int completions = 0;
    auto sub = op->OnCompleted().Subscribe([&] { ++completions; });
    scenes.LoadScene("Boot");
    // One frame more than the additive load would have needed, so a missing completion means
    // cancelled rather than late.
    loop.Frames(3);
    EXPECT_TRUE(op->IsCancelled());
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(scenes.IsLoaded("LobbyView"));
}

TEST_F(SceneLoading, ASceneContainerInjectsItsOwnObjectsBeforeTheyWake) {
    std::vector<std::string> injected;
    scenes.Register("Game", "scenes/Game.scene", [&](Scene& scene) {
        scene.SetInjector([&](Component& c) { injected.push_back("scene:" + c.Name()); });
        scene.CreateRoot("Battle").AddComponent<Marker>();
    });
    scenes.SetInjectionHook([&](Component& c) { injected.push_back("app:" + c.Name()); });
    scenes.LoadSceneNow("Game");
    auto& loose = GameObject::Create("Loose");
    // Has to come before the component is added, since AddComponent injects at once outside a
    // batch.
    scenes.MakePersistent(loose);
    loose.AddComponent<Marker>();
    // A scene's own injector takes the place of the application's hook instead of adding to it:
    // each object appears once.
    EXPECT_THAT(injected, ElementsAre("scene:Battle", "app:Loose"));
}

class Tagged : public ::testing::Test, protected TestSupport::SceneRig {};

TEST_F(Tagged, LookupsSeeActiveObjectsOfEveryLoadedSceneByNameTagAndPath) {
    auto& a = GameObject::Create("Shared");
    a.SetTag("HttpEventBridge");
    auto& b = a.CreateChild("Inner");
    auto& hidden = GameObject::Create("Hidden");
    hidden.SetTag("HttpEventBridge");
    hidden.SetActive(false);
    // Active by its own flag but inactive through its parent, which is enough to keep it out of
    // the default lookups.
    hidden.CreateChild("Below").AddComponent<Marker>();

    EXPECT_EQ(scenes.Find("Inner"), &b);
    EXPECT_EQ(scenes.Find("Shared/Inner"), &b);
    EXPECT_EQ(scenes.Find("Hidden"), nullptr);
    EXPECT_EQ(scenes.FindWithTag("HttpEventBridge"), &a);
    EXPECT_THAT(scenes.FindAllWithTag("HttpEventBridge"), ElementsAre(&a));
    EXPECT_THAT(scenes.AllActiveObjects(), ElementsAre(&a, &b));
    EXPECT_EQ(scenes.FindObjectOfType<Marker>(), nullptr);
    // Passing true includes components on inactive objects.
    EXPECT_NE(scenes.FindObjectOfType<Marker>(true), nullptr);
    // A search that starts from an object works below it even while that object is inactive,
    // unlike the lookups of the scene manager.
    EXPECT_EQ(hidden.Find("Below")->Name(), "Below");
    EXPECT_EQ(hidden.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_NE(hidden.GetComponentInChildren<Marker>(true), nullptr);
    // The search upwards begins with the object itself, so its own transform is found before the
    // parent's.
    EXPECT_EQ(b.GetComponentInParent<Transform>(), &b.GetTransform());
    a.Destroy();
    EXPECT_EQ(scenes.Find("Shared"), nullptr);
    // The hidden object still carries the tag, but it is inactive and so does not step in.
    EXPECT_EQ(scenes.FindWithTag("HttpEventBridge"), nullptr);
}

TEST_F(Tagged, ReparentingKeepsTheWorldPlacementAndRefusesCycles) {
    TestSupport::LogCapture log;
    auto& a = GameObject::Create("A");
    a.GetTransform().SetLocalPosition({100, 0, 0});
    a.GetTransform().SetLocalScale({2, 2, 1});
    auto& b = GameObject::Create("B");
    b.GetTransform().SetLocalPosition({120, 10, 0});
    b.SetParent(&a);
    // World (120, 10) seen from a parent at (100, 0) with scale 2 is (20 / 2, 10 / 2) = (10, 5),
    // and the scale halves to keep the world size.
    EXPECT_EQ(b.GetTransform().LocalPosition(), Vector3(10, 5, 0));
    EXPECT_EQ(b.GetTransform().Position(), Vector3(120, 10, 0));
    EXPECT_EQ(b.GetTransform().LocalScale(), Vector3(0.5f, 0.5f, 1));
    // Refused because it would put the object below its own descendant; it logs an error and stays
    // a root.
    a.SetParent(&b);
    EXPECT_EQ(a.Parent(), nullptr);
    EXPECT_TRUE(log.Contains("descendant"));
    a.SetActive(false);
    EXPECT_FALSE(b.ActiveInHierarchy());
    // The object's own active flag was never cleared, so it becomes active as soon as it leaves
    // the inactive parent.
    b.SetParent(nullptr);
    EXPECT_TRUE(b.ActiveInHierarchy());
}

// Scene data for copies: a cell with a label child and a counter of how many copies woke.
class Cell : public Component {
public:
    // Points into the object's own children and is set by the prefab's build callback, so each
    // built object must get its own value.
    GameObject* label = nullptr;
    int woken = 0;
    // Stays 0 if the label were missing or belonged to another object when this one woke.
    int labelFoundAtAwake = 0;

protected:
    void Awake() override {
        ++woken;
        if (label && label->IsChildOf(Object())) ++labelFoundAtAwake;
    }
};

TEST_F(Tagged, ClonesOfAPrefabObjectAreBuiltAgainAndTakeTheOriginalsStateAndPlacement) {
    // Runs again for each object made from the prefab, which is how a copy comes to point at its
    // own label.
    auto prefab = MakePrefab("Cell", TransformKind::Rect, [](GameObject& root) {
        auto& cell = root.AddComponent<Cell>();
        cell.label = &root.CreateChild("Label");
    });
    auto& list = GameObject::Create("List", TransformKind::Rect);
    auto& proto = GameObject::Instantiate(prefab, &list);
    // Changes made after building, which the build callback knows nothing about; the copy has to
    // take them from the original.
    proto.GetRectTransform()->SetAnchoredPosition({5, -7});
    proto.SetActive(false);

    GameObject* copy = GameObject::Clone(proto, &list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Cell");
    EXPECT_FALSE(copy->ActiveSelf());
    EXPECT_EQ(copy->GetRectTransform()->AnchoredPosition(), Vector2(5, -7));
    Cell* cell = copy->GetComponent<Cell>();
    ASSERT_NE(cell, nullptr);
    // The copy takes over the inactive state, so it has not woken yet and does so when activated
    // below.
    EXPECT_EQ(cell->woken, 0);
    copy->SetActive(true);
    EXPECT_EQ(cell->woken, 1);
    EXPECT_EQ(cell->labelFoundAtAwake, 1);  // the copy's own child, not the template's
    EXPECT_NE(cell->label, proto.GetComponent<Cell>()->label);
    EXPECT_EQ(list.ChildCount(), 2u);

    TestSupport::LogCapture log;
    // The list came from Create, so there is no build callback to repeat: the result is null and
    // an error is logged.
    EXPECT_EQ(GameObject::Clone(list, nullptr), nullptr);
    EXPECT_TRUE(log.Contains("not made from a prefab"));
}

}  // namespace
