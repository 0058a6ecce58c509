/*
 * Tests ToastView on a virtual clock, together with the small helpers that supply its icon tags
 * and network error texts. A shown toast slides in, rests and slides out while the tests step the
 * loop to chosen moments and read the window's height. A negative message without text takes
 * another path: it goes to the fake dialog, whose retry action leads into a real RebootApp built
 * on fakes. Fixture tests begin after one frame has run.
 */
#include <gtest/gtest.h>

#include "engine/core/Container.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/ObjectBatch.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "frame/delivery/FormatNetworkErrorMessage.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/entity/TextIcons.h"
#include "server/interactor/RebootApp.h"
#include "tests/frame/dialog/DialogFakes.h"
#include "tests/frame/views/FrameScene.h"
#include "tests/support/FakeHttpClient.h"

namespace FrameTests {
namespace {

using Korvane::Delivery::ToastView;
using Korvane::Entity::ToastIcon;

class ToastViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The real reboot logic runs here, with queue, network and engine steps replaced by fakes,
        // so a retry can be followed without reloading anything.
        reboot.Setup(queue, http, platform);
        reboot.Initialize();
        services.BindInstance<Korvane::Interactor::IShowDialog>(dialog);
        services.BindInstance<Korvane::Interactor::RebootApp, Korvane::Interactor::ISoftReboot>(reboot);
        ASSERT_FALSE(services.Build());
        // Two distinct sprites, so that the background alone tells which kind of toast is shown.
        positive = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary);
        negative = Engine::GeneratedArt::Panel(Engine::PanelStyle::Toast);
        {
            Engine::ObjectBatch batch;
            toast = &frame.AddView<ToastView>("ToastView", FrameScene::Configuration(), 200);
            Engine::GameObject& window = toast->ViewContent()->Object().CreateChild("ToastWindow");
            toast->toastWindow = window.GetRectTransform();
            toast->background = &window.AddComponent<Engine::Image>();
            toast->mainText = &window.CreateChild("Text").AddComponent<Engine::Text>();
            toast->positiveBackgroundSprite = positive;
            toast->negativeBackgroundSprite = negative;
            toast->Inject(services);
        }
        // Runs after the inner scope has closed the batch, when the view has all its fields and
        // services.
        frame.loop.Frames(1);
    }

    // 0 is fully in view; 333 is the resting place beyond the top edge, where a slide begins and
    // ends.
    float WindowY() const { return toast->toastWindow->AnchoredPosition().y; }
    void Begin() { start = frame.loop.Time().GameTime(); }
    // Takes a moment counted from Begin, not a duration, and steps by the difference. After
    // StepTo(0.3 - f), StepTo(0.3) advances a single frame f. Moments must not go backwards, or
    // the step would be negative.
    void StepTo(double seconds) { frame.loop.Step(seconds - (frame.loop.Time().GameTime() - start)); }

    FrameScene frame;
    // Built on the loop inside frame, so it has to be declared after frame and is destroyed before
    // it.
    Engine::TweenManager tweens{frame.loop.Loop()};
    FakeRebootSafeQueue queue;
    TestSupport::FakeHttpClient http;
    FakeRebootPlatform platform;
    Korvane::Interactor::RebootApp reboot;
    FakeDialog dialog;
    Engine::Container services{"Services"};
    Engine::SpritePtr positive, negative;
    ToastView* toast = nullptr;
    double start = 0;
};

TEST_F(ToastViewTest, StartsWithItsWindowInactive) {
    EXPECT_FALSE(toast->IsToastShown());
    EXPECT_FALSE(toast->IsVisible());
}

TEST_F(ToastViewTest, SlidesInStaysAndSlidesOutOnTheVirtualClock) {
    // One frame's length. Checking one frame before a boundary and again on it pins each change to
    // the exact frame.
    const double f = frame.loop.frameSeconds;
    toast->Show(true, std::string("Saved"));
    Begin();
    EXPECT_TRUE(toast->IsToastShown());
    EXPECT_TRUE(toast->IsVisible());
    EXPECT_FLOAT_EQ(WindowY(), 333);
    EXPECT_EQ(toast->Text(), "Saved");
    EXPECT_EQ(toast->background->GetSprite(), positive);

    StepTo(0.3 - f);
    EXPECT_GT(WindowY(), 0);
    StepTo(0.3);
    EXPECT_FLOAT_EQ(WindowY(), 0) << "fully in after 0.3 s";
    StepTo(3.2 - f);
    EXPECT_FLOAT_EQ(WindowY(), 0) << "still in just before 3.2 s";
    // Halfway through the way out, which lasts from 3.2 to 3.5 seconds: the window has left 0 but
    // the toast still counts as shown.
    StepTo(3.2 + 0.15);
    EXPECT_GT(WindowY(), 0);
    EXPECT_TRUE(toast->IsToastShown());
    StepTo(3.5 - f);
    EXPECT_TRUE(toast->IsToastShown());
    StepTo(3.5);
    EXPECT_FLOAT_EQ(WindowY(), 333);
    EXPECT_FALSE(toast->IsToastShown()) << "gone at 3.5 s";
    EXPECT_TRUE(toast->IsVisible()) << "the view stays enabled between toasts";
}

TEST_F(ToastViewTest, ASecondToastReplacesTheFirstAtOnceAndStaysItsFullTime) {
    toast->Show(true, std::string("First"));
    // The first toast is one second old when replaced. On the second toast's clock it would start
    // leaving at 2.2 and be gone at 2.5 seconds, so a window still at 0 at 3.0 shows that its
    // schedule was cancelled.
    frame.loop.Step(1.0);
    toast->Show(false, std::string("Second"));
    Begin();
    EXPECT_EQ(toast->Text(), "Second");
    EXPECT_EQ(toast->background->GetSprite(), negative);
    EXPECT_FLOAT_EQ(WindowY(), 333) << "restarts from the top edge";

    StepTo(3.0);
    EXPECT_FLOAT_EQ(WindowY(), 0) << "the first toast's leaving does not cut the second short";
    StepTo(3.5 - frame.loop.frameSeconds);
    EXPECT_TRUE(toast->IsToastShown());
    StepTo(3.5);
    EXPECT_FALSE(toast->IsToastShown());
}

TEST_F(ToastViewTest, ANegativeToastWithoutTextIsTheConnectionDialogWhoseRetryRebootsSoftly) {
    // A missing message and an empty one must behave alike. The list is cleared each round, so
    // exactly one dialog per call can be checked.
    for (const std::optional<std::string>& message : {std::optional<std::string>(), std::optional<std::string>("")}) {
        dialog.shown.clear();
        toast->Show(false, message);
        EXPECT_FALSE(toast->IsToastShown());
        ASSERT_EQ(dialog.shown.size(), 1u);
        EXPECT_EQ(dialog.shown[0].title, "Connection error");
        EXPECT_EQ(dialog.shown[0].message, "Unable to connect.\nCheck your internet connection\n");
        EXPECT_EQ(dialog.shown[0].button, "Try again");
        EXPECT_TRUE(dialog.shown[0].hideOnClick);
    }
    ASSERT_TRUE(dialog.shown[0].click);
    // The fake only stores the action, so the test presses the button by hand, using the dialog
    // left from the last round.
    dialog.shown[0].click();
    EXPECT_TRUE(reboot.IsRebooting());
    EXPECT_EQ(queue.Names(), (std::vector<std::string>{"Reboot"}));
}

// Empty text alone does not lead to the dialog; it takes a negative toast without an icon as well.
TEST_F(ToastViewTest, APositiveToastWithoutTextStillSlidesIn) {
    toast->Show(true, std::string(""));
    EXPECT_TRUE(toast->IsToastShown());
    EXPECT_EQ(toast->Text(), "");
    EXPECT_TRUE(dialog.shown.empty());
}

TEST_F(ToastViewTest, IconsAndServerErrorsArePrefixedAtOneAndAHalfSize) {
    // A server error is a negative toast with the wifi icon and a fixed lead-in before the
    // server's own text.
    toast->ShowServerError(std::string("Conflict"));
    EXPECT_EQ(toast->Text(), "<size=150%><sprite name=\"wifi\"></size>Server returned an error: Conflict");
    EXPECT_EQ(toast->background->GetSprite(), negative);

    toast->ShowWithIcon(false, ToastIcon::extraheart, std::string());
    EXPECT_TRUE(toast->IsToastShown()) << "with an icon an empty negative message is a toast";
    EXPECT_TRUE(dialog.shown.empty());
    EXPECT_EQ(toast->Text(), "<size=150%><sprite name=\"extraheart\"></size>");

    toast->ShowWithIcon(true, ToastIcon::share, std::string("Copied"));
    EXPECT_EQ(toast->Text(), "<size=150%><sprite name=\"share\"></size>Copied");
    EXPECT_EQ(toast->background->GetSprite(), positive);
}

TEST_F(ToastViewTest, DebugToastsShowNothingAndCredentialsNeverShow) {
    // Debug toasts stay off in the state this fixture sets up.
    toast->ShowForDebug(true, std::string("debug"));
    EXPECT_FALSE(toast->IsToastShown());

    // The token sits in the middle of an otherwise harmless address, so it must be removed from
    // the text and not merely cut off at the end.
    toast->ShowServerError(std::string("GET /hub?access_token=s3cr3t failed"));
    EXPECT_EQ(toast->Text().find("s3cr3t"), std::string::npos);
}

TEST(TextIconsTest, WritesTheSizeWithoutNeedlessDecimals) {
    using Korvane::Entity::TextIcons;
    EXPECT_EQ(TextIcons::AddIconPrefix("wifi", "Hi", 150), "<size=150%><sprite name=\"wifi\"></size>Hi");
    // A fraction is kept when there is one, while 150 and 0 are written without a decimal point.
    // Empty text leaves just the icon tag.
    EXPECT_EQ(TextIcons::AddIconPrefix("share", "", 87.5f), "<size=87.5%><sprite name=\"share\"></size>");
    EXPECT_EQ(TextIcons::AddIconPrefix("x", "y", 0), "<size=0%><sprite name=\"x\"></size>y");
}

TEST(FormatNetworkErrorMessageTest, HoldsTheConnectionDialogTexts) {
    using Korvane::Delivery::FormatNetworkErrorMessage;
    EXPECT_STREQ(FormatNetworkErrorMessage::Title, "Connection error");
    EXPECT_STREQ(FormatNetworkErrorMessage::Retry, "Try again");
    EXPECT_STREQ(FormatNetworkErrorMessage::Ok, "Ok");
    EXPECT_EQ(FormatNetworkErrorMessage::Format(), "Unable to connect.\nCheck your internet connection\n");
    // The plain text already ends with a line feed; the code adds another, which leaves a blank
    // line before it.
    EXPECT_EQ(FormatNetworkErrorMessage::Format(291),
              "Unable to connect.\nCheck your internet connection\n\nError code: 291");
}

TEST(ToastIconTest, NamesAreTheSpriteNames) {
    using Korvane::Entity::ToastIconName;
    EXPECT_EQ(ToastIconName(ToastIcon::extraheart), "extraheart");
    EXPECT_EQ(ToastIconName(ToastIcon::wifi), "wifi");
    EXPECT_EQ(ToastIconName(ToastIcon::share), "share");
    // A value outside the enum falls back to its number as text.
    EXPECT_EQ(ToastIconName(static_cast<ToastIcon>(9)), "9");
}

}  // namespace
}  // namespace FrameTests
