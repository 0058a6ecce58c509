/*
 * Drives game objects through a real scene manager and frame loop and checks the exact order of
 * their life steps. Recorder components write each hook into one shared journal, which a test
 * compares with an expected list and clears between phases, so that each list covers just the
 * steps since the last clear. The fixture empties that journal and routes injection through a
 * container before a test body runs. Tests first build objects, then advance frames, since Start
 * and Update come from the loop while waking and destroying happen inside the calls themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Container.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/SceneManager.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SceneRig.h"

using namespace Engine;
using ::testing::ElementsAre;

namespace {

// Shared by the recorders of a whole test program, so entries would leak from one test into the
// next if the fixture did not clear it.
std::vector<std::string> journal;

// Writes every life step into the journal as "<label>:<step>".
class Recorder : public Component {
public:
    // The placeholder shows up in the journal when a hook runs before the test has had a chance to
    // set the label.
    std::string label = "?";
    std::string* injectedWith = nullptr;
    // A snapshot taken inside Awake: looking at injectedWith after the build could not tell
    // whether injection came before or after waking.
    bool sawInjectionInAwake = false;
    // Runs after the journal entry of the same step, so whatever the callback causes is listed
    // behind "<label>:Update".
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onStart;
    // Lower values start first; it has to be set before the frame in which the component starts.
    int order = 0;

    void Inject(Resolver& resolve) override {
        // Keeps the address of the string bound by the fixture, so a non-null pointer proves that
        // the lookup took place.
        injectedWith = &resolve.Get<std::string>();
        journal.push_back(label + ":Inject");
    }
    int StartOrder() const override { return order; }

protected:
    void Awake() override {
        sawInjectionInAwake = injectedWith != nullptr;
        journal.push_back(label + ":Awake");
    }
    void OnEnable() override { journal.push_back(label + ":OnEnable"); }
    void Start() override {
        journal.push_back(label + ":Start");
        // Calling an empty std::function throws, hence the test before the call here and in
        // Update.
        if (onStart) onStart(*this);
    }
    void Update() override {
        journal.push_back(label + ":Update");
        if (onUpdate) onUpdate(*this);
    }
    void OnDisable() override { journal.push_back(label + ":OnDisable"); }
    void OnDestroy() override { journal.push_back(label + ":OnDestroy"); }
};

// No per-frame step of its own.
class Plain : public Component {};

// Stores received messages as text, so that name and argument can be compared in one string.
class Listener : public Component {
public:
    std::vector<std::string> messages;
    void OnMessage(std::string_view message, const std::any& argument) override {
        std::string text(message);
        // The pointer form of any_cast gives null for an empty or differently typed argument
        // instead of throwing. A message sent with 7 is stored as "OnRequest=7", one without an
        // int as its bare name.
        if (auto* n = std::any_cast<int>(&argument)) text += "=" + std::to_string(*n);
        messages.push_back(text);
    }
};

// The rig is a base class, so its scenes and loop exist before this constructor body uses them.
class GameObjectLifecycle : public ::testing::Test, protected TestSupport::SceneRig {
protected:
    GameObjectLifecycle() {
        journal.clear();
        container.BindInstance(injected);
        // Must be set before a test creates components, because injection happens while they are
        // being added or when their scene build ends.
        scenes.SetInjectionHook([this](Component& c) { c.Inject(container); });
    }
    // Declared before the container, so it is destroyed after the container that has it bound.
    std::string injected = "collaborator";
    Container container{"test"};
};

TEST_F(GameObjectLifecycle, SceneObjectsAreInjectedThenWokenThenStartedBeforeTheirFirstUpdate) {
    Recorder* a = nullptr;
    // Hooks are held back until the build callback returns, which is why "built" comes first in
    // the journal and the labels are already in place.
    BuildScene("Life", [&](Scene& scene) {
        auto& root = scene.CreateRoot("A");
        a = &root.AddComponent<Recorder>();
        a->label = "a";  // fields set by the scene data before any hook runs
        auto& child = root.CreateChild("B");
        child.AddComponent<Recorder>().label = "b";
        journal.push_back("built");
    });
    // Injection finishes for the whole scene before the first Awake, so an Awake may rely on other
    // objects being injected. Awake and OnEnable then run as a pair per component, parent before
    // child.
    EXPECT_THAT(journal, ElementsAre("built", "a:Inject", "b:Inject", "a:Awake", "a:OnEnable", "b:Awake",
                                     "b:OnEnable"));
    EXPECT_TRUE(a->sawInjectionInAwake);
    journal.clear();
    loop.Frames(2);
    // Both Starts precede the first Update, and the second frame brings no further Start.
    EXPECT_THAT(journal, ElementsAre("a:Start", "b:Start", "a:Update", "b:Update", "a:Update", "b:Update"));
    journal.clear();
    // Disabling the component does not touch its object, so the child's recorder keeps updating.
    // Enabling it again does not bring a second Start.
    a->SetEnabled(false);
    loop.Frames(1);
    a->SetEnabled(true);
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "b:Update", "a:OnEnable"));
    journal.clear();
    a->Object().Destroy();
    // The whole subtree is disabled before the first OnDestroy, all within the Destroy call.
    EXPECT_THAT(journal, ElementsAre("a:OnDisable", "b:OnDisable", "a:OnDestroy", "b:OnDestroy"));
}

TEST_F(GameObjectLifecycle, AnInactiveObjectWakesAndStartsOnlyWhenActivated) {
    GameObject* holder = nullptr;
    BuildScene("Inactive", [&](Scene& scene) {
        holder = &scene.CreateRoot("Holder");
        // Switched off before the child exists: the child is inactive through its parent, not
        // through a flag of its own.
        holder->SetActive(false);
        holder->CreateChild("C").AddComponent<Recorder>().label = "c";
    });
    // Injection does not wait for activation; the other hooks do.
    EXPECT_THAT(journal, ElementsAre("c:Inject"));
    loop.Frames(2);
    EXPECT_THAT(journal, ElementsAre("c:Inject"));
    holder->SetActive(true);
    loop.Frames(1);
    EXPECT_THAT(journal, ElementsAre("c:Inject", "c:Awake", "c:OnEnable", "c:Start", "c:Update"));
    journal.clear();
    holder->SetActive(false);
    holder->SetActive(true);
    EXPECT_THAT(journal, ElementsAre("c:OnDisable", "c:OnEnable"));  // woken and started once only
}

TEST_F(GameObjectLifecycle, ComponentsAddedAtRunTimeWakeAtOnceOrWhenTheirBatchCloses) {
    auto& object = GameObject::Create("Runtime");
    object.AddComponent<Recorder>().label = "now";  // outside a batch: woken inside AddComponent, before this
    EXPECT_THAT(journal, ElementsAre("?:Inject", "?:Awake", "?:OnEnable"));
    journal.clear();
    {
        // The batch delays the hooks until its destructor runs at the closing brace, so the label
        // set in between appears even in the Inject entry.
        ObjectBatch batch;
        auto& r = object.AddComponent<Recorder>();
        r.label = "later";
        EXPECT_TRUE(journal.empty());
    }
    EXPECT_THAT(journal, ElementsAre("later:Inject", "later:Awake", "later:OnEnable"));
}

TEST_F(GameObjectLifecycle, AnObjectDestroyedBeforeItsBatchClosesNeverWakes) {
    {
        ObjectBatch batch;
        auto& o = GameObject::Create("Short");
        o.AddComponent<Recorder>().label = "short";
        // Nothing was injected or woken yet, so there is no OnDisable or OnDestroy to balance
        // either.
        o.Destroy();
    }
    loop.Frames(1);
    EXPECT_TRUE(journal.empty());
}

TEST_F(GameObjectLifecycle, AReferenceToADestroyedObjectReadsAsNone) {
    auto& o = GameObject::Create("Target");
    auto& r = o.AddComponent<Recorder>();
    ObjectRef<GameObject> objectRef(&o);
    ObjectRef<Recorder> componentRef(&r);
    EXPECT_EQ(objectRef.Get(), &o);
    // Destroying the object also empties references to its components, while the raw pointers
    // would dangle.
    o.Destroy();
    EXPECT_EQ(objectRef.Get(), nullptr);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_FALSE(componentRef);
}

TEST_F(GameObjectLifecycle, StartsRunInStartOrderThenInEnableOrder) {
    BuildScene("Order", [&](Scene& scene) {
        auto& storyboard = scene.CreateRoot("Storyboard").AddComponent<Recorder>();
        storyboard.label = "storyboard";
        // Created first but started last: 10 sorts behind the default 0 of the two views, which
        // keep their creation order.
        storyboard.order = 10;
        scene.CreateRoot("View1").AddComponent<Recorder>().label = "view1";
        scene.CreateRoot("View2").AddComponent<Recorder>().label = "view2";
    });
    journal.clear();
    loop.Frames(1);
    // The updates follow the same order as the starts, not the order of creation.
    EXPECT_THAT(journal, ElementsAre("view1:Start", "view2:Start", "storyboard:Start", "view1:Update",
                                     "view2:Update", "storyboard:Update"));
}

TEST_F(GameObjectLifecycle, DestroyingItselfInsideItsOwnUpdateIsSafeAndEndsItsCallbacks) {
    Recorder* victim = nullptr;
    int timerRuns = 0;
    BuildScene("Destroy", [&](Scene& scene) {
        auto& o = scene.CreateRoot("Victim");
        victim = &o.AddComponent<Recorder>();
        victim->label = "v";
        o.CreateChild("Kid").AddComponent<Recorder>().label = "kid";
        scene.CreateRoot("Other").AddComponent<Recorder>().label = "other";
    });
    // Gets the Start calls out of the way, so the later journal holds updates and destruction
    // only.
    loop.Frames(1);
    // Tied to the victim's lifetime, so it must not fire although the loop later runs past its 0.5
    // s.
    loop.Scheduler().After(0.5, [&] { ++timerRuns; }, TimeKind::Game, &victim->Life());
    Lifetime::Watcher watch = victim->Watch();
    victim->onUpdate = [&](Recorder& self) {
        self.Object().Destroy();
        // Still readable inside the callback; gone from every lookup.
        EXPECT_EQ(self.label, "v");
        EXPECT_TRUE(self.IsDestroyed());
        EXPECT_EQ(scenes.Find("Victim"), nullptr);
        // One entry for the destroyed tree, although the child went with it.
        EXPECT_EQ(scenes.PendingDestroyed(), 1u);
    };
    journal.clear();
    loop.Frames(1);
    // The kid gets no Update after its parent destroyed it in mid-frame, while the unrelated
    // object still gets its turn.
    EXPECT_THAT(journal, ElementsAre("v:Update", "v:OnDisable", "kid:OnDisable", "v:OnDestroy", "kid:OnDestroy",
                                     "other:Update"));
    EXPECT_FALSE(watch.Alive());
    EXPECT_EQ(scenes.PendingDestroyed(), 0u);  // released at the frame's safe point
    loop.Step(1.0);
    EXPECT_EQ(timerRuns, 0);
}

TEST_F(GameObjectLifecycle, AnObjectDestroyedBeforeItsUpdateInTheSameFrameIsNotUpdated) {
    Recorder* first = nullptr;
    Recorder* second = nullptr;
    BuildScene("Pair", [&](Scene& scene) {
        first = &scene.CreateRoot("First").AddComponent<Recorder>();
        first->label = "first";
        second = &scene.CreateRoot("Second").AddComponent<Recorder>();
        second->label = "second";
    });
    loop.Frames(1);
    // Set after the first frame, so both have started and the second is already due for an update
    // when the first destroys it.
    first->onUpdate = [&](Recorder&) { second->Object().Destroy(); };
    journal.clear();
    loop.Frames(1);
    EXPECT_THAT(journal, ElementsAre("first:Update", "second:OnDisable", "second:OnDestroy"));
}

TEST_F(GameObjectLifecycle, DestroyingTwiceOrFromStartDoesNothingMore) {
    BuildScene("Twice", [&](Scene& scene) {
        auto& r = scene.CreateRoot("Once").AddComponent<Recorder>();
        r.label = "once";
        // The second call finds the object already destroyed and adds no entries; the Update that
        // would follow Start is dropped too.
        r.onStart = [](Recorder& self) {
            self.Object().Destroy();
            self.Object().Destroy();
        };
    });
    journal.clear();
    loop.Frames(2);
    EXPECT_THAT(journal, ElementsAre("once:Start", "once:OnDisable", "once:OnDestroy"));
}

TEST_F(GameObjectLifecycle, AComponentWithoutAnUpdateLeavesTheFrameListAfterOneFrame) {
    auto& o = GameObject::Create("Quiet");
    for (int i = 0; i < 5; ++i) o.AddComponent<Plain>();
    o.AddComponent<Recorder>().label = "busy";
    loop.Frames(1);
    // Of the five plain components and one recorder, just the recorder is still visited after a
    // frame.
    EXPECT_EQ(scenes.UpdatingComponents(), 1u);
    o.SetActive(false);
    // Deactivating takes effect on the count at once, without another frame.
    EXPECT_EQ(scenes.UpdatingComponents(), 0u);
}

TEST_F(GameObjectLifecycle, DestroyingOneComponentKeepsTheObject) {
    auto& o = GameObject::Create("Host");
    auto& r = o.AddComponent<Recorder>();
    r.label = "r";
    journal.clear();
    o.DestroyComponent(r);
    EXPECT_THAT(journal, ElementsAre("r:OnDisable", "r:OnDestroy"));
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    TestSupport::LogCapture log;
    // The transform belongs to the object for its whole life, so the call logs an error and
    // changes nothing.
    o.DestroyComponent(o.GetTransform());  // refused
    EXPECT_TRUE(log.Contains("cannot be destroyed"));
    EXPECT_FALSE(o.IsDestroyed());
}

TEST_F(GameObjectLifecycle, MessagesReachHandlersOfActiveObjectsUnderTheTarget) {
    auto& root = GameObject::Create("Root");
    auto& top = root.AddComponent<Listener>();
    root.AddComponent<Plain>();  // no handler: ignores it
    auto& child = root.CreateChild("Child").AddComponent<Listener>();
    auto& hidden = root.CreateChild("Hidden");
    auto& hiddenListener = hidden.AddComponent<Listener>();
    hidden.SetActive(false);
    root.BroadcastMessage("OnParentedViewWillAppear");
    // Unlike the broadcast, this reaches the child's own object alone: the root's listener never
    // sees "OnRequest".
    child.Object().SendMessage("OnRequest", 7);
    EXPECT_THAT(top.messages, ElementsAre("OnParentedViewWillAppear"));
    EXPECT_THAT(child.messages, ElementsAre("OnParentedViewWillAppear", "OnRequest=7"));
    EXPECT_TRUE(hiddenListener.messages.empty());
}

}  // namespace
