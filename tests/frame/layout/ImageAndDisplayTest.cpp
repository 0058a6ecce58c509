/*
 * Checks how an image is given its sprite and how a screen's parts are moved for one tall display.
 * The image tests share a fixture that puts the setter beside an image, registers one sprite
 * loader that counts its calls, and records outcomes through a subscription, so a test can tell
 * where a sprite came from and how often listeners were told. The display test builds a fresh
 * scene for each screen size, lets one frame run and then reads the positions back.
 */
#include <gtest/gtest.h>

#include "engine/media/Resources.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Screen.h"
#include "engine/ui/Image.h"
#include "frame/delivery/decoration/ImageSetter.h"
#include "frame/delivery/layout/IphoneXOptimiser.h"
#include "tests/frame/widgets/WidgetScene.h"
#include "tests/support/LogCapture.h"

using namespace Korvane::Delivery;

namespace {

Engine::SpritePtr MakeSprite(const char* name, int w = 8, int h = 4) {
    return Engine::Sprite::FromTexture(Engine::Texture::Create(w, h), name);
}

struct ImageSetterTest : ::testing::Test {
    WidgetTests::WidgetScene scene;
    Engine::Image* image = nullptr;
    ImageSetter* setter = nullptr;
    int loads = 0;
    std::vector<ImageSetter::Outcome> outcomes;
    Engine::Subscription sub;

    void SetUp() override {
        Engine::Resources::Shared().Register<Engine::Sprite>("Tests/Widgets/Flag", [this] {
            ++loads;
            return std::const_pointer_cast<Engine::Sprite>(MakeSprite("flag", 30, 20));
        });
        // Stays open until SetUp returns, so the setter has its preloaded sprites before it wakes.
        Engine::ObjectBatch batch;
        auto& root = scene.Root("Image", Engine::TransformKind::Rect);
        image = &root.AddComponent<Engine::Image>();
        setter = &root.AddComponent<ImageSetter>();
        setter->preloadedSprites = {{"Preloaded/Star", MakeSprite("star")}};
        sub = setter->OnLoaded().Subscribe([this](const ImageSetter::Outcome& o) { outcomes.push_back(o); });
    }
    void TearDown() override { sub.Dispose(); }
};

// The loader's call count of zero shows that the preloaded list is searched first; the outcome
// still arrives, and within the call itself.
TEST_F(ImageSetterTest, PreloadedPathNeverTouchesTheResourcesNorClearsTheImage) {
    auto shown = MakeSprite("shown");
    image->SetSprite(shown);
    setter->SetUp("Preloaded/Star");
    EXPECT_EQ(image->GetSprite()->Name(), "star");
    EXPECT_EQ(loads, 0);
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_TRUE(outcomes[0].loaded);
}

TEST_F(ImageSetterTest, ResourceLoadsAtOnceOrInTheBackgroundWithNativeSize) {
    setter->setNativeSizeOnSetup = true;
    setter->SetUp("Tests/Widgets/Flag");
    EXPECT_EQ(image->GetSprite()->Name(), "flag");
    EXPECT_FLOAT_EQ(image->GetRectTransform()->Width(), 30.0f);

    setter->loadMethod = ImageSetter::LoadMethod::Asynchronous;
    // The old sprite is put there so that the null check after the call shows the clearing; the
    // new sprite arrives only as frames run.
    image->SetSprite(MakeSprite("old"));
    setter->SetUp("Tests/Widgets/Flag");
    EXPECT_EQ(image->GetSprite(), nullptr) << "cleared before the load";
    scene.loop.Frames(2);
    ASSERT_NE(image->GetSprite(), nullptr);
    EXPECT_EQ(image->GetSprite()->Name(), "flag");
    EXPECT_EQ(outcomes.size(), 1u) << "only the first outcome is told";
}

// The failure uses up the single outcome: the later successful load shows its sprite but adds no
// second entry.
TEST_F(ImageSetterTest, MissingResourceLogsAndTellsTheFailureOnce) {
    TestSupport::LogCapture log;
    setter->SetUp("Tests/Widgets/Missing");
    EXPECT_TRUE(log.Contains("Image at Tests/Widgets/Missing could not be loaded"));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_FALSE(outcomes[0].loaded);
    EXPECT_EQ(outcomes[0].error, "Image at Tests/Widgets/Missing could not be loaded");
    setter->SetUp("Tests/Widgets/Flag");
    EXPECT_EQ(outcomes.size(), 1u);
    EXPECT_NE(image->GetSprite(), nullptr);
}

TEST(IphoneXOptimiser, AdaptsOnlyTheTallDisplayEitherWayRound) {
    struct Case {
        int w, h;
        bool adapts;
    };
    // The second case swaps the two sides. The third shares the length 2436 but not the other
    // side, so matching one side is not enough.
    const Case cases[] = {{1125, 2436, true}, {2436, 1125, true}, {1080, 2436, false}, {540, 960, false}};
    for (const auto& c : cases) {
        WidgetTests::WidgetScene scene;
        Engine::Screen::SetSize(c.w, c.h);
        auto& root = scene.Root("Screen", Engine::TransformKind::Rect);
        auto& panel = root.CreateChild("Panel");
        panel.GetRectTransform()->SetSize({200, 50});
        auto& content = root.CreateChild("Content");
        content.GetRectTransform()->Stretch();
        {
            Engine::ObjectBatch batch;
            auto& optimiser = root.AddComponent<IphoneXOptimiser>();
            optimiser.debugForceIphoneX = true;  // ignored outside a development run
            // The last four fields are position, scale, width and height: width 0 keeps 200, while
            // height 80 replaces 50. The null entries here and in the next list must be skipped.
            optimiser.uiObjectList = {{&panel.GetTransform(), {10, 20, 0}, {2, 2, 1}, 0, 80}, {nullptr}};
            optimiser.uiViewObjectList = {content.GetRectTransform(), nullptr};
        }
        scene.loop.Frames(1);
        auto* p = panel.GetRectTransform();
        auto* v = content.GetRectTransform();
        if (c.adapts) {
            EXPECT_EQ(p->AnchoredPosition(), Engine::Vector2(10, 20));
            EXPECT_EQ(p->Size(), Engine::Vector2(200, 80)) << "a zero width keeps the current one";
            EXPECT_EQ(p->LocalScale(), Engine::Vector3(2, 2, 1));
            // A stretched rectangle has both offsets at zero, so these values pull its top and
            // bottom edges in by 100 each.
            EXPECT_EQ(v->OffsetMax(), Engine::Vector2(0, -100));
            EXPECT_EQ(v->OffsetMin(), Engine::Vector2(0, 100));
        } else {
            EXPECT_EQ(p->AnchoredPosition(), Engine::Vector2(0, 0)) << c.w << "x" << c.h;
            EXPECT_EQ(v->OffsetMax(), Engine::Vector2(0, 0));
        }
    }
    // The size is set on the screen and not on the scene, so without this it would carry over into
    // later tests.
    Engine::Screen::Reset();
}

}  // namespace
