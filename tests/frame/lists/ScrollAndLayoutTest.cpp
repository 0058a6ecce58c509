#include <gtest/gtest.h>

#include "engine/scene/ObjectBatch.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSimulator.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/buttons/DownChildrensOnButtonPressedByPadding.h"
#include "frame/delivery/layout/PosSetter.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/delivery/lists/IObjectPooling.h"
#include "frame/delivery/lists/ObjectPool.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "frame/delivery/lists/UIList.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using namespace Korvane::Delivery;

namespace {

// The enclosing pager: records which drag handlers reached it.
class RecordingScroll final : public Engine::ScrollRect {
public:
    std::vector<std::string> calls;
    void OnInitializePotentialDrag(Engine::PointerEventData&) override { calls.push_back("press"); }
    void OnBeginDrag(Engine::PointerEventData&) override { calls.push_back("begin"); }
    void OnDrag(Engine::PointerEventData&) override { calls.push_back("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { calls.push_back("end"); }
};
// Serves as both the begin and the end handler, so one list shows the order of the two calls.
struct RecordingSnap final : Engine::IBeginDragHandler, Engine::IEndDragHandler {
    std::vector<std::string> calls;
    void OnBeginDrag(Engine::PointerEventData&) override { calls.push_back("begin"); }
    void OnEndDrag(Engine::PointerEventData&) override { calls.push_back("end"); }
};

// The drag goes to the parent only when its sideways part is strictly larger in size: -30 against
// 10 is routed, while the tie of 20 against 20 stays with the nested list.
TEST(ScrollRectNested, DragAlongTheAxisItCannotScrollPagesTheParent) {
    struct Case {
        const char* name;
        Engine::Vector2 delta;
        bool routed;
    };
    const Case cases[] = {
        {"horizontal", {30, 5}, true},
        {"vertical", {5, 30}, false},
        {"diagonal keeps it", {20, 20}, false},
        {"leftwards", {-30, 10}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetTests::WidgetScene scene;
        auto& root = scene.Root("Pager", Engine::TransformKind::Rect);
        auto& parent = root.AddComponent<RecordingScroll>();
        auto& nested = root.CreateChild("Nested").AddComponent<ScrollRectNested>();
        RecordingSnap snap;
        nested.SetHorizontal(false);
        nested.SetVertical(true);
        nested.parentScrollRect = &parent;
        nested.horizontalScrollSnapBegin = &snap;
        nested.horizontalScrollSnapEnd = &snap;
        Engine::PointerEventData data;
        data.delta = c.delta;
        nested.OnInitializePotentialDrag(data);
        nested.OnBeginDrag(data);
        EXPECT_EQ(nested.RouteToParent(), c.routed);
        nested.OnDrag(data);
        nested.OnEndDrag(data);
        // The route holds for one drag and is cleared at its end, so the next drag is judged
        // afresh.
        EXPECT_FALSE(nested.RouteToParent());
        // The press reaches the parent in both cases, since the direction is not known until the
        // drag begins; the later calls depend on the route.
        const std::vector<std::string> parentCalls =
            c.routed ? std::vector<std::string>{"press", "begin", "drag", "end"} : std::vector<std::string>{"press"};
        EXPECT_EQ(parent.calls, parentCalls);
        EXPECT_EQ(snap.calls, c.routed ? (std::vector<std::string>{"begin", "end"}) : std::vector<std::string>{});
    }
}

TEST(PaddingPressEffect, TopPaddingGivesOneDownAmountPerRectangleAndGetsExactlyThatBack) {
    WidgetTests::WidgetScene scene;
    auto& canvas = scene.Root("Canvas", Engine::TransformKind::Rect);
    canvas.AddComponent<Engine::Canvas>();
    canvas.AddComponent<Engine::GraphicRaycaster>();
    auto& button = canvas.CreateChild("Button");
    button.GetRectTransform()->SetSize({200, 100});
    // The raycaster hits graphics, so without an image the press would find no button.
    button.AddComponent<Engine::Image>();
    auto& row = button.AddComponent<Engine::HorizontalLayoutGroup>();
    row.SetPadding({0, 0, 10, 0});
    for (const char* name : {"A", "B", "C"}) button.CreateChild(name);
    auto& effect = button.AddComponent<DownChildrensOnButtonPressedByPadding>();
    effect.horizontalLayoutGroup = &row;
    Engine::PointerSimulator finger(scene.events);
    finger.Press({270, 480});
    // With three children in the row the padding drops by 45, from 10 to -35; it is allowed to
    // become negative.
    EXPECT_EQ(row.Padding().top, 10 - 45);
    button.CreateChild("D");  // one more while pressed
    finger.Release();
    // The fourth child would alter an amount worked out anew at release, so what is given back has
    // to be the amount the press took.
    EXPECT_EQ(row.Padding().top, 10);
}

TEST(UIAvatarFitter, AspectFollowsTheTextureAndMissingPartsChangeNothing) {
    WidgetTests::WidgetScene scene;
    struct Case {
        int w, h;
        float ratio;
    };
    for (const auto& c : {Case{300, 300, 1}, Case{400, 200, 2}, Case{200, 400, 0.5f}}) {
        auto& o = scene.Root("Avatar", Engine::TransformKind::Rect);
        auto& picture = o.AddComponent<Engine::RawImage>();
        auto& fitter = o.AddComponent<Engine::AspectRatioFitter>();
        auto& fit = o.AddComponent<UIAvatarFitter>();
        // None of the expected ratios is 7, so an untouched fitter can be told from one set to the
        // texture's width over height, such as 400 / 200 = 2.
        fitter.SetAspectRatio(7);
        fit.Fit();
        EXPECT_FLOAT_EQ(fitter.AspectRatio(), 7.0f) << "no texture yet";
        picture.SetTexture(Engine::Texture::Create(c.w, c.h));
        fit.Fit();
        EXPECT_FLOAT_EQ(fitter.AspectRatio(), c.ratio);
    }
    auto& bare = scene.Root("Bare", Engine::TransformKind::Rect);
    bare.AddComponent<UIAvatarFitter>().Fit();  // no picture, no fitter: nothing
}

TEST(UIList, ResetsTheNearestEnclosingScrollViewToTheTop) {
    WidgetTests::WidgetScene scene;
    auto& viewport = scene.Root("Scroll", Engine::TransformKind::Rect);
    viewport.GetRectTransform()->SetSize({100, 100});
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    auto& content = viewport.CreateChild("Content");
    content.GetRectTransform()->SetSize({100, 500});
    scroll.SetContent(content.GetRectTransform());
    // The list sits on the content, so the scroll view has to be found by going up through the
    // parents.
    auto& list = content.AddComponent<UIList>();
    // The content is 400 taller than the viewport, which leaves a range to scroll; 0 is its bottom
    // and 1 its top.
    scroll.SetVerticalNormalizedPosition(0);
    list.ResetParentVerticalScrollView();
    EXPECT_NEAR(scroll.VerticalNormalizedPosition(), 1.0f, 1e-4f);
}

// Counts the pool's two callbacks, so a test can tell a first set-up from a return to the pool.
class PooledThing final : public Engine::Component, public IObjectPooling {
public:
    int inits = 0;
    int reuses = 0;
    void Init() override { ++inits; }
    void Reuse() override { ++reuses; }
    Engine::GameObject& PooledObject() override { return Object(); }
};

TEST(ObjectPool, TakesOldestReadyCopyMakesMoreWhenEmptyAndQueuesReturns) {
    WidgetTests::WidgetScene scene;
    auto& root = scene.Root("Pool");
    ObjectPool* pool;
    {
        Engine::ObjectBatch batch;
        auto& templateObject = Engine::GameObject::Instantiate(
            Engine::MakePrefab("Thing", Engine::TransformKind::Plain,
                               [](Engine::GameObject& o) { o.AddComponent<PooledThing>(); }),
            &root);
        pool = &root.AddComponent<ObjectPool>();
        // Asks for two ready copies under this id. The list has to be filled before the batch
        // closes, because the pool wakes then.
        pool->templates = {{&templateObject, "thing", 2}};
    }
    scene.loop.Frames(1);
    EXPECT_EQ(ObjectPool::instance, pool);
    EXPECT_EQ(pool->ReadyCount("thing"), 2u);
    auto* first = pool->UseObject("thing");
    auto* second = pool->UseObject("thing");
    auto* third = pool->UseObject("thing");  // none ready: a new one
    ASSERT_TRUE(first && second && third);
    EXPECT_TRUE(first->ActiveSelf());
    // One Init is all a copy has seen by the time it is first handed out.
    EXPECT_EQ(first->GetComponent<PooledThing>()->inits, 1);
    pool->ReUse(*second, "thing");
    EXPECT_FALSE(second->ActiveSelf());
    EXPECT_EQ(second->GetComponent<PooledThing>()->reuses, 1);
    // The other two copies are still in use, so the returned one is the only one ready.
    EXPECT_EQ(pool->UseObject("thing"), second);
    {
        TestSupport::LogCapture log;
        EXPECT_EQ(pool->UseObject("unknown"), nullptr);
        EXPECT_TRUE(log.Contains("[ObjectPool] No template with id unknown"));
    }

    pool->ReUse(*first, "thing");
    first->Destroy();  // destroyed while queued: skipped later
    scene.loop.Frames(1);
    // The queue holds only the destroyed copy, so a live result means that it was passed over and
    // a new one made.
    auto* next = pool->UseObject("thing");
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->IsDestroyed());
}

TEST(PosSetter, MovesOnlyToAPositionThatExists) {
    WidgetTests::WidgetScene scene;
    auto& o = scene.Root("Setter");
    auto& setter = o.AddComponent<PosSetter>();
    setter.positions = {{1, 2, 0}, {3, 4, 0}};
    // Two positions make 0 and 1 valid. These are the nearest indices outside on either side, and
    // a rejected index leaves the object where it was.
    for (int index : {-1, 2}) {
        setter.MoveToPos(index);
        EXPECT_EQ(o.GetTransform().LocalPosition(), Engine::Vector3(0, 0, 0)) << index;
    }
    setter.MoveToPos(1);
    EXPECT_EQ(o.GetTransform().LocalPosition(), Engine::Vector3(3, 4, 0));
}

}  // namespace
