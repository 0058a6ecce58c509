/*
 * Runs the flicker group, the debug tool component and two developer components in small widget
 * scenes. Each test builds its objects and fills in their public fields inside an ObjectBatch
 * scope, and the checks follow once that scope has closed. From then on the test drives the
 * components directly, through their methods or by stepping the scene's loop, and reads the
 * outcome from object states, labels, recorded toasts or captured log lines.
 */
#include <gtest/gtest.h>

#include "engine/scene/ObjectBatch.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/delivery/decoration/UIFlickerGroup.h"
#include "frame/delivery/decoration/UIMover.h"
#include "frame/delivery/devtools/DebugToolsDisplayer.h"
#include "frame/delivery/devtools/TestStreams.h"
#include "frame/delivery/devtools/TimeTests.h"
#include "frame/entity/GameFlags.h"
#include "frame/interactor/IShowToast.h"
#include "tests/frame/widgets/ToastRecorder.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using namespace Korvane::Delivery;

namespace {

TEST(UIFlickerGroup, FindsTheActiveDecorationsBelowAndStartsAndStopsThemTogether) {
    WidgetTests::WidgetScene scene;
    auto& root = scene.Root("Group", Engine::TransformKind::Rect);
    std::vector<UIMover*> movers;
    UIFlickerGroup* group;
    {
        Engine::ObjectBatch batch;
        for (const char* name : {"A", "B", "Hidden"}) {
            auto& child = root.CreateChild(name);
            child.AddComponent<Engine::CanvasGroup>();
            movers.push_back(&child.AddComponent<UIMover>());
        }
        // Has to happen before the batch closes, since the group is expected to have made its
        // search by then.
        root.Find("Hidden")->SetActive(false);
        group = &root.AddComponent<UIFlickerGroup>();
        group->autoFindInChildren = true;
        // Both switches are set after AddComponent but within the batch. The checks below run no
        // frame, so the group must find and start its members by the time the scope ends.
        group->AutoPlay = true;
    }
    EXPECT_EQ(group->flickers.size(), 2u) << "inactive decorations are not members";
    EXPECT_TRUE(movers[0]->playing);
    EXPECT_TRUE(movers[1]->playing);
    EXPECT_FALSE(movers[2]->playing);
    // Stopping switches the object itself off as well as its animation. PlayAll must therefore be
    // able to bring back members that are inactive at that moment, although inactive children were
    // left out of the first search.
    group->StopAll();
    EXPECT_FALSE(movers[0]->playing);
    EXPECT_FALSE(movers[0]->Object().ActiveSelf());
    group->PlayAll();
    EXPECT_TRUE(movers[1]->Object().ActiveSelf());
}


TEST(DebugToolsDisplayer, SetsTheDebugFlagAndFiresTestToasts) {
    WidgetTests::WidgetScene scene;
    WidgetTests::ToastRecorder toast;
    DebugToolsDisplayer* tools;
    {
        Engine::ObjectBatch batch;
        tools = &scene.Root("Tools").AddComponent<DebugToolsDisplayer>();
        tools->debugMode = true;
        tools->toastmessage = "Hello tester";
        tools->toastPositive = false;
        tools->icon = Korvane::Entity::ToastIcon::wifi;
        tools->SetShowToast(&toast);
    }
    // The component has copied its debugMode field into the process-wide flag by the end of the
    // batch. The flag is cleared right after, so that tests running later in the same process do
    // not inherit it.
    EXPECT_TRUE(Korvane::Entity::GameFlags::DebugMode());
    Korvane::Entity::GameFlags::SetDebugMode(false);
    tools->ShowToast();
    tools->ShowToastIcon();
    // A leading minus marks a negative toast, from toastPositive being false, and the icon's name
    // stands before the colon when one was given.
    EXPECT_EQ(toast.shown, (std::vector<std::string>{"-Hello tester", "-wifi:Hello tester"}));
    EXPECT_EQ(tools->OnGUI(), 0);
    tools->onGui = true;
    EXPECT_EQ(tools->OnGUI(), 250);
}

TEST(DeveloperComponents, StreamTryOutAndClocks) {
    WidgetTests::WidgetScene scene;
    auto& root = scene.Root("Dev", Engine::TransformKind::Rect);
    TestStreams* streams;
    Engine::GameObject *main, *success, *error;
    TimeTests* clocks;
    Engine::Text *gameLabel, *realLabel;
    {
        Engine::ObjectBatch batch;
        main = &root.CreateChild("Main");
        success = &root.CreateChild("Success");
        error = &root.CreateChild("Error");
        streams = &root.AddComponent<TestStreams>();
        streams->mainButton = main;
        streams->successButton = success;
        streams->errorButton = error;
        gameLabel = &root.CreateChild("Game").AddComponent<Engine::Text>();
        realLabel = &root.CreateChild("Real").AddComponent<Engine::Text>();
        clocks = &root.AddComponent<TimeTests>();
        clocks->timeLabel = gameLabel;
        clocks->realtimeLabel = realLabel;
    }
    // Capturing begins after the scene is built. The log gathers lines across all presses below,
    // which stay distinguishable because each expected text names a different source or message.
    TestSupport::LogCapture log;
    streams->ButtonTwoPressed();
    EXPECT_FALSE(main->ActiveSelf());
    EXPECT_TRUE(success->ActiveSelf());
    streams->SuccessPressed();
    EXPECT_TRUE(log.Contains("[TestStreams] It should show afterLogin (LoginSuccess from Usr/Pss)"));
    // After a success press neither result button stays visible.
    EXPECT_FALSE(success->ActiveSelf());
    EXPECT_FALSE(error->ActiveSelf());
    streams->ExternalFire();
    EXPECT_TRUE(log.Contains("[TestStreams] It should show afterLogin (LoginSuccess from Auto)"));
    streams->ErrorPressed(TestStreams::LoginType::Auto, "boom");
    EXPECT_TRUE(log.Contains("boom from Auto"));

    // The numbers fit a countdown from 60: 60 - 10.5 leaves 49.5, shown as 50.
    scene.loop.Step(10.5);  // seconds left are shown rounded up
    EXPECT_EQ(gameLabel->GetText(), "50");
    scene.loop.Time().SetTimeScale(0);
    scene.loop.Step(5);
    EXPECT_EQ(gameLabel->GetText(), "50") << "game time stands still";
    // Real time has now run 15.5 seconds, leaving 44.5, shown as 45, while the game clock still
    // has its 49.5.
    EXPECT_EQ(realLabel->GetText(), "45");
    scene.loop.Time().SetTimeScale(1);
    // Sixty more seconds carry both clocks past their end, and the labels stop at 0 instead of
    // going negative.
    scene.loop.Step(60);
    EXPECT_EQ(gameLabel->GetText(), "0");
    EXPECT_EQ(realLabel->GetText(), "0");
}

}  // namespace
