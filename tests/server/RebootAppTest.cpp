/*
 * Checks the soft reboot, which takes the app down and loads the "Boot" scene again without ending
 * the process. Asking for it marks the reboot as running and queues an event at once, but the
 * teardown waits for a later frame of the loop. The tests therefore check once after the call and
 * again after pumping frames. The others cover what must survive or fall silent around that
 * moment: callbacks of objects being destroyed, answers that come late, and the few scene objects
 * that are kept.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Container.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "server/gateway/UserServerGateway.h"
#include "server/interactor/EngineSoftRebootPlatform.h"
#include "tests/server/ServerRig.h"
#include "tests/support/FakeHubConnection.h"
#include "tests/support/LogCapture.h"

namespace {

using ServerTests::ServerRig;

// Walks one instance through its whole life: the request, a repeated request, the teardown and a
// call after it.
TEST(RebootAppTest, RunsOnceAtATimeAndDestroysAtTheSafePoint) {
    ServerRig rig;
    TestSupport::LogCapture log;
    rig.reboot.Reboot();
    rig.reboot.Reboot();
    EXPECT_TRUE(rig.reboot.IsRebooting());
    // The second call starts nothing and leaves its own event, so the queue tells how often a
    // reboot was asked for.
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"Reboot", "RebootTriedButAlreadyRebooting"}));
    auto queue = rig.queue.LoadQueue();
    ASSERT_TRUE(queue && queue->size() == 2);
    EXPECT_EQ((*queue)[0].Get("parameterName"), "stack");
    EXPECT_EQ((*queue)[0].Get("parameterValue"), "No Stack");
    EXPECT_EQ((*queue)[0].Type, Korvane::Entity::Telemetry::TelemetryEventType::Ui);
    EXPECT_EQ(rig.platform.animationStops, 1);
    EXPECT_TRUE(log.Contains("Reboot"));

    // Nothing is torn down inside the call that asked for it.
    EXPECT_EQ(rig.platform.destructions, 0);
    EXPECT_EQ(rig.http.shutdownCalls, 0);
    // The teardown needs frames to run. By the end of these the scene objects are destroyed, HTTP
    // is shut down and reset, and "Boot" is loaded, each exactly once.
    rig.loop.Frames(3);
    EXPECT_EQ(rig.platform.destructions, 1);
    EXPECT_EQ(rig.http.shutdownCalls, 1);
    EXPECT_EQ(rig.http.resetCalls, 1);
    EXPECT_EQ(rig.platform.loadedScenes, (std::vector<std::string>{"Boot"}));
    EXPECT_EQ(rig.platform.kept, Korvane::Interactor::RebootApp::KeepList());
    EXPECT_EQ(rig.platform.kept.size(), 6u);

    // A late call to the old instance only reports.
    rig.reboot.Reboot();
    rig.loop.Frames(2);
    EXPECT_EQ(rig.platform.destructions, 1);
    EXPECT_EQ(rig.QueuedNames().back(), "RebootTriedButAlreadyRebooting");

    // A fresh instance (the one the reloaded "Boot" builds) starts idle.
    Korvane::Interactor::RebootApp fresh;
    fresh.Setup(rig.queue, rig.http, rig.platform);
    fresh.Initialize();
    EXPECT_FALSE(fresh.IsRebooting());
}

// The reboot is resolved from containers here instead of taken from the rig, so the test also
// covers how it finds the hub connections.
TEST(RebootAppTest, TheHttpShutdownAbortsTheHubConnectionsToo) {
    ServerRig rig;
    TestSupport::FakeHubConnectionFactory hubs;
    // Wired as the app wires it: the platform's services in the parent container.
    Engine::Container platform("Services");
    // These objects stay owned by the test and are bound under their interfaces. The child
    // container below finds them through its parent.
    platform.BindInstance<TestSupport::FakeHttpClient, Engine::IHttpClient>(rig.http);
    platform.BindInstance<TestSupport::FakeHubConnectionFactory, Engine::IHubConnectionFactory>(hubs);
    platform.BindInstance<ServerTests::RecordingRebootPlatform, Korvane::Interactor::ISoftRebootPlatform>(rig.platform);
    // Build returns something that tests true when it fails, so false is the good result. The
    // parent is built before the child that looks things up in it.
    ASSERT_FALSE(platform.Build());
    Engine::Container app("app", &platform);
    app.BindInstance<Korvane::Interactor::Tracking::ReportEventRebootSafe,
                     Korvane::Interactor::Tracking::IReportEventRebootSafe>(rig.queue);
    app.BindSingle<Korvane::Interactor::RebootApp>();
    ASSERT_FALSE(app.Build());

    app.Get<Korvane::Interactor::RebootApp>().Reboot();
    EXPECT_EQ(hubs.abortCalls, 0) << "nothing is torn down inside the call";
    rig.loop.Frames(3);
    EXPECT_EQ(rig.http.shutdownCalls, 1);
    // One reboot has to abort the hubs as well as HTTP, and exactly once.
    EXPECT_EQ(hubs.abortCalls, 1);
    EXPECT_EQ(rig.platform.destructions, 1);
}

// A gateway-like object that asks for the reboot from its own HTTP callback and is destroyed by the reboot.
struct Victim {
    Korvane::Interactor::RebootApp* reboot = nullptr;
    std::vector<std::string> heard;
    // Callbacks wrapped by this guard are dropped once it is gone. It is the last member, so it is
    // destroyed before the list the callback writes to.
    Engine::Lifetime life;

    void Send(TestSupport::FakeHttpClient& http, const std::string& path) {
        Engine::HttpRequest request;
        request.url = "https://api.korvane.test/" + path;
        // The path is captured by value because the answer arrives after Send has returned.
        http.Send(request, life.Guard([this, path](const Engine::HttpRequest&, const Engine::HttpResponse*) {
            reboot->Reboot();
            heard.push_back(path);  // still inside the callback after the reboot was asked for
        }));
    }
};

// The object that asks for the reboot is in the middle of its own callback at that moment, so
// destroying it there would leave the rest of the callback running on freed memory.
TEST(RebootAppTest, CalledFromACallbackOfAnObjectItDestroys) {
    ServerRig rig;
    auto victim = std::make_unique<Victim>();
    victim->reboot = &rig.reboot;
    int destroyedAlive = 0;
    // Plays the part of the teardown by destroying the victim, and notes first whether it was
    // still there.
    rig.platform.onDestroy = [&] {
        destroyedAlive = victim ? 1 : 0;
        victim.reset();
    };
    victim->Send(rig.http, "first");
    victim->Send(rig.http, "second");
    victim->Send(rig.http, "still-running");
    TestSupport::FakeHttpClient::Reply ok;
    // Two of the three requests get a prepared reply. The third has none and is still open when
    // the teardown comes.
    rig.http.AutoReply("/first", ok);
    rig.http.AutoReply("/second", ok);
    // A single frame delivers both replies but does not yet reach the teardown, so the victim can
    // still be inspected.
    rig.loop.Frames(1);
    // Both answers of the frame reached the object; the second asked again and was only reported.
    ASSERT_TRUE(victim);
    EXPECT_EQ(victim->heard, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(rig.QueuedNames(), (std::vector<std::string>{"Reboot", "RebootTriedButAlreadyRebooting"}));

    rig.loop.Frames(2);
    EXPECT_EQ(destroyedAlive, 1);
    EXPECT_FALSE(victim);
    // The request still in flight at the safe point ends without its callback.
    EXPECT_EQ(rig.http.ActiveRequests(), 0u);
    // A callback from the third request would have asked for a reboot again and queued a third
    // event.
    EXPECT_EQ(rig.QueuedNames().size(), 2u);
}

// A 401 would normally report a failure and start the reboot. Disposing the gateway while the
// request is open must stop both, and neither callback may run.
TEST(RebootAppTest, LateAnswerOfADisposedGatewayDoesNothing) {
    ServerRig rig;
    TestSupport::LogCapture log;
    Korvane::Gateway::UserServerGateway gateway;
    gateway.Setup(rig.api, rig.bus);
    gateway.Initialize();
    int calls = 0;
    // Both callbacks raise the same counter, so zero rules out either outcome.
    gateway.RefreshAccountData([&] { ++calls; }, [&](const std::optional<std::string>&) { ++calls; });
    gateway.Dispose();
    rig.http.Respond(rig.http.OnlyPending(), 401, "");
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(rig.events.Count(), 0u);
    EXPECT_FALSE(rig.reboot.IsRebooting());
}

// Runs the real engine steps on a small object tree. Keeping is decided object by object: a kept
// name does not protect its other children, and a kept child does not save a parent that goes.
TEST(RebootAppTest, EngineStepsKeepOnlyTheNamedLibraryObjects) {
    TestSupport::TestLoop loop;
    Engine::SceneManager scenes(loop.Loop());
    int boots = 0;
    // The builder runs when the scene is loaded, so boots counts the loads.
    scenes.Register("Boot", "scenes/Boot.scene", [&](Engine::Scene& scene) {
        ++boots;
        scene.CreateRoot("BootRoot");
    });
    scenes.Register("Dashboard", "scenes/Dashboard.scene", [&](Engine::Scene& scene) {
        auto& root = scene.CreateRoot("DashboardRoot");
        root.CreateChild("PushLibraryRuntime");  // kept name under a destroyed parent: goes with it
        scene.CreateRoot("pushlibraryruntime");   // other letter case: destroyed
        auto& hidden = scene.CreateRoot("HiddenPanel");
        hidden.SetActive(false);  // inactive: goes with its scene, not one by one
    });
    scenes.LoadSceneNow("Dashboard");
    auto& persistentRoot = scenes.PersistentScene().CreateRoot("ProjectRoot");
    auto& analytics = scenes.PersistentScene().CreateRoot("AnalyticsLibraryRuntime");
    // Both parent and child are on the keep list, while SomeChild is not and is destroyed under a
    // parent that stays.
    auto& keptChild = analytics.CreateChild("NativeDialogManager");
    auto& plainChild = analytics.CreateChild("SomeChild");
    auto* hidden = scenes.Find("HiddenPanel");
    (void)hidden;

    auto& platform = Korvane::Interactor::EngineSoftRebootPlatform::Shared();
    platform.DestroyActiveObjectsExcept(Korvane::Interactor::RebootApp::KeepList());
    EXPECT_TRUE(persistentRoot.IsDestroyed());
    EXPECT_FALSE(analytics.IsDestroyed());
    EXPECT_FALSE(keptChild.IsDestroyed());
    EXPECT_TRUE(plainChild.IsDestroyed());
    EXPECT_EQ(scenes.Find("DashboardRoot"), nullptr);
    EXPECT_EQ(scenes.Find("pushlibraryruntime"), nullptr);
    // The load takes effect in the frames that follow, hence the two frames before the checks.
    platform.LoadSceneAlone("Boot");
    loop.Frames(2);
    EXPECT_EQ(boots, 1);
    EXPECT_TRUE(scenes.IsLoaded("Boot"));
    EXPECT_FALSE(scenes.IsLoaded("Dashboard"));
    // The kept objects live in the persistent scene, so they are still found, with their parent
    // link intact, after "Dashboard" has been unloaded.
    EXPECT_NE(scenes.Find("AnalyticsLibraryRuntime"), nullptr);
    EXPECT_NE(scenes.Find("AnalyticsLibraryRuntime/NativeDialogManager"), nullptr);
}

}  // namespace
