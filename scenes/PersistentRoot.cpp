/*
 * Builds the app-wide root in code: MakeAssets fills its configuration, Build makes its view
 * objects. MakeAssets reads the server settings from a file, takes the pictures from GeneratedArt
 * and returns everything in shared pointers. Build hangs the audio player, toast, dialog, alert,
 * tester tools and HTTP bridge under the object it is given and hands back plain pointers to the
 * first three. The dialog and the alert share one modal layout from BuildModal. Neither entry
 * point takes anything from the other, so this code sets no order between them.
 */
#include "scenes/PersistentRoot.h"

#include <memory>

#include "engine/core/TaggedLog.h"
#include "engine/media/GeneratedArt.h"
#include "engine/ui/Button.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/decoration/TransformRotator.h"
#include "frame/delivery/dialog/DialogView.h"
#include "frame/delivery/dialog/NativeAlertPanel.h"
#include "frame/delivery/dialog/ToastView.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "frame/entity/AnimationConfig.h"
#include "frame/entity/AudioConfig.h"
#include "frame/entity/SpriteConfig.h"
#include "scenes/SceneLayout.h"
#include "scenes/TesterToolsOverlay.h"
#include "server/delivery/DisconnectedFromHttpBridge.h"
#include "server/delivery/HandleHttpEventFromBridge.h"
#include "server/gateway/RESTUtility.h"
#include "server/interactor/ApplicationSettings.h"

namespace Korvane::Scenes {

namespace {

constexpr Engine::TaggedLog ClassLog{"PersistentRoot"};

using Engine::Vector2;
using L = SceneLayout;

// Camera depths of the app-wide views: above every screen of the scenes, the alert above all.
constexpr float DialogDepth = 50;
// The canvases below also get sorting orders in the same ranking: 10 for the dialog, 20 for the
// toast, 30 for the alert. Change depth and sorting order together, or the two rankings will
// disagree.
constexpr float ToastDepth = 60;
constexpr float AlertDepth = 70;

std::shared_ptr<Entity::AnimationConfig> MakeAnimationConfig() {
    auto config = std::make_shared<Entity::AnimationConfig>();
    const auto easeIn = Engine::AnimationCurve({{0, 0, 0, 2.2f}, {1, 1, 0, 0}});
    const auto easeOut = Engine::AnimationCurve({{0, 0, 0, 0}, {1, 1, 2.2f, 0}});
    config->settings.push_back({Entity::AnimationType::Standard, easeIn, easeOut, 0.4f, 0.1f});
    config->settings.push_back({Entity::AnimationType::Old, easeIn, easeOut, 0.3f, 0.05f});
    return config;
}

// Returns null both when no file is found and when the file cannot be read, and logs a different
// message for each. The null goes straight into the assets through MakeAssets, so users of
// applicationSettings have to test it.
std::shared_ptr<Interactor::ApplicationSettings> LoadApplicationSettings() {
    std::string error;
    auto file = Interactor::ApplicationSettings::FindFile();
    if (!file) {
        ClassLog.Error("No server settings file was found");
        return nullptr;
    }
    // LoadFile reports its reason through error, which is read on the failure branch alone.
    auto settings = Interactor::ApplicationSettings::LoadFile(*file, &error);
    if (!settings) {
        ClassLog.Error("The server settings cannot be read: " + error);
        return nullptr;
    }
    // The loaded settings are moved into the shared object, so the local result must not be read
    // after this point.
    return std::make_shared<Interactor::ApplicationSettings>(std::move(*settings));
}

}  // namespace

// Each call makes a fresh set of objects. Only applicationSettings can come back null; the other
// three are made with make_shared.
PersistentRoot::Assets PersistentRoot::MakeAssets() {
    Assets configuration;
    configuration.applicationSettings = LoadApplicationSettings();
    configuration.animationConfig = MakeAnimationConfig();
    configuration.audioConfig = std::make_shared<Entity::AudioConfig>(Entity::AudioConfig::Default());
    configuration.spriteConfig = std::make_shared<Entity::SpriteConfig>();
    // Pictures are added in index order, so avatar number i sits at position i of the list. This
    // holds as long as a new SpriteConfig starts with empty lists; the hands below follow the same
    // rule.
    for (int i = 0; i < Engine::GeneratedArt::AvatarCount; ++i) {
        configuration.spriteConfig->defaultAvatars.push_back(Engine::GeneratedArt::Avatar(i));
    }
    for (int i = 0; i < Engine::GeneratedArt::HandColours; ++i) {
        configuration.spriteConfig->colorPreviewHands.push_back(Engine::GeneratedArt::HandPreview(i));
    }
    configuration.spriteConfig->leaderboardCounter1st = Engine::GeneratedArt::RankBadge(true);
    configuration.spriteConfig->leaderboardCounterOther = Engine::GeneratedArt::RankBadge(false);
    configuration.spriteConfig->leaderboardPlayerAvatarFrame =
        Engine::GeneratedArt::AvatarFrame(Engine::AvatarFrameKind::Player);
    configuration.spriteConfig->leaderboardNormalAvatarFrame =
        Engine::GeneratedArt::AvatarFrame(Engine::AvatarFrameKind::Normal);
    configuration.spriteConfig->leaderboardGoldAvatarFrame =
        Engine::GeneratedArt::AvatarFrame(Engine::AvatarFrameKind::Gold);
    return configuration;
}

namespace {

// The keys are plain strings that the compiler cannot check, so renaming one means changing the
// texts that refer to it too. The set is filled here and then handed out as const, so the toast's
// text cannot alter it.
std::shared_ptr<const Engine::InlineSpriteSet> ToastIcons() {
    auto icons = std::make_shared<Engine::InlineSpriteSet>();
    (*icons)["extraheart"] = Engine::GeneratedArt::ExtraHeartIcon();
    (*icons)["wifi"] = Engine::GeneratedArt::WifiIcon();
    (*icons)["share"] = Engine::GeneratedArt::ShareIcon();
    return icons;
}

// The scaffold is a local helper and ends with this function; the view it returns lives on in the
// object tree under root.
Delivery::ToastView& BuildToast(Engine::GameObject& root) {
    Engine::GameObject& object = root.CreateChild("ToastView");
    Delivery::Views::ViewScaffold<Delivery::ToastView> scaffold(object, L::StoryboardConfiguration(), ToastDepth);
    auto& toast = scaffold.GetView();
    scaffold.GetCanvas().SetSortingOrder(20);
    // The panel hangs from the top edge; it slides down from startPos (above the screen) to arrivePos.
    Engine::GameObject& window = L::Place(scaffold.Content(), "ToastWindow", {0.5f, 1}, {1000, 200}, {0, 333});
    toast.toastWindow = window.GetRectTransform();
    toast.background = &L::AddImage(window, Engine::GeneratedArt::Panel(Engine::PanelStyle::Toast));
    // The panel takes no raycasts, so a toast on show does not swallow taps meant for the screen
    // under it.
    toast.background->SetRaycastTarget(false);
    toast.positiveBackgroundSprite = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary);
    toast.negativeBackgroundSprite = Engine::GeneratedArt::Panel(Engine::PanelStyle::Toast);
    Engine::GameObject& label = L::Fill(window, "MainText", 36);
    toast.mainText = &L::AddText(label, "", L::BodySize, L::Paper, true);
    toast.mainText->SetSprites(ToastIcons());
    // The end point of the slide, 48 units below the top edge. From the placed height of 333 that
    // is a way down of 381 units. startPos is not set here.
    toast.arrivePos = {0, -48, 0};
    return toast;
}

// The parts every modal of the root shares: a dimmed backdrop over the whole screen that takes every touch
// behind it, a centred panel, its title and its message.
struct Modal {
    // Parent of the window, and through it of the title and the message, so switching this one
    // object off hides the whole modal. Both users store it as their view's root.
    Engine::GameObject* backdrop = nullptr;
    Engine::GameObject* window = nullptr;
    Engine::Text* title = nullptr;
    Engine::Text* message = nullptr;
};

// The text widths follow from the window's: a 920 wide dialog gets an 820 title and an 810
// message, the 880 wide alert 780 and 770. Title and message start empty for the view to fill.
Modal BuildModal(Engine::GameObject& content, Vector2 windowSize, float messageHeight) {
    Modal modal;
    modal.backdrop = &L::Fill(content, "Root");
    // No sprite, just the dim colour. Unlike the decorative images, this one keeps its raycast on,
    // which is what stops touches from reaching the screen behind.
    L::AddImage(*modal.backdrop, nullptr, L::Dim);
    modal.window = &L::Place(*modal.backdrop, "Window", {0.5f, 0.5f}, windowSize);
    L::AddImage(*modal.window, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    Engine::GameObject& title = L::Place(*modal.window, "Title", {0.5f, 1}, {windowSize.x - 100, 120}, {0, -55});
    modal.title = &L::AddText(title, "", L::TitleSize, L::Ink, true);
    Engine::GameObject& message =
        L::Place(*modal.window, "Message", {0.5f, 0.5f}, {windowSize.x - 110, messageHeight}, {0, 25});
    modal.message = &L::AddText(message, "", L::BodySize, L::Muted);
    return modal;
}

Delivery::DialogView& BuildDialog(Engine::GameObject& root) {
    Engine::GameObject& object = root.CreateChild("DialogView");
    Delivery::Views::ViewScaffold<Delivery::DialogView> scaffold(object, L::StoryboardConfiguration(), DialogDepth);
    auto& dialog = scaffold.GetView();
    scaffold.GetCanvas().SetSortingOrder(10);
    Modal modal = BuildModal(scaffold.Content(), {920, 760}, 300);
    dialog.root = modal.backdrop;
    dialog.titleText = modal.title;
    dialog.messageText = modal.message;
    Engine::GameObject& window = *modal.window;
    Engine::GameObject& buttonObject = L::Place(window, "Button", {0.5f, 0}, {560, 150}, {0, 60});
    auto& buttonImage = L::AddImage(buttonObject, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    auto& button = buttonObject.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&buttonImage);
    Engine::GameObject& label = L::Fill(buttonObject, "Label", 10);
    dialog.buttonText = &L::AddText(label, "", L::ButtonSize, L::Paper, true);
    Engine::GameObject& spinner = L::Place(buttonObject, "Spinner", {0.5f, 0.5f}, {90, 90});
    // The spinner lies over the middle of the button. With its raycast off, a tap there still
    // lands on the button's own image.
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), L::Paper.WithAlpha(0.85f))
        .SetRaycastTarget(false);
    spinner.AddComponent<Delivery::TransformRotator>();
    dialog.buttonWithSpinner = &spinner;
    dialog.graphicRaycaster = dialog.GetRaycaster();
    // The handler holds the dialog by reference, so it is subscribed through the guard of the
    // view's own Life() and not bare: the reference is good only while the view exists.
    button.OnClick().Subscribe(dialog.Life().Guard([&dialog](const Engine::Unit&) { dialog.OnClick(); }));
    return dialog;
}

// Stores its buttons in the alert without subscribing to them, unlike BuildDialog. Build drops the
// returned reference, and Views has no field for this panel.
Delivery::NativeAlertPanel& BuildNativeAlert(Engine::GameObject& root) {
    Engine::GameObject& object = root.CreateChild("NativeAlertView");
    Delivery::Views::ViewScaffold<Delivery::NativeAlertPanel> scaffold(object, L::StoryboardConfiguration(), AlertDepth);
    auto& alert = scaffold.GetView();
    scaffold.GetCanvas().SetSortingOrder(30);
    Modal modal = BuildModal(scaffold.Content(), {880, 600}, 220);
    // The whole backdrop is a button, so a tap beside the panel arrives here. It relies on the
    // panel's own button below to catch taps on the panel first.
    alert.outside = &modal.backdrop->AddComponent<Engine::Button>();
    alert.root = modal.backdrop;
    alert.titleText = modal.title;
    alert.messageText = modal.message;
    Engine::GameObject& window = *modal.window;
    window.AddComponent<Engine::Button>();  // taps on the panel itself are not a dismissal
    // The label comes in as a reference to a pointer, so the helper writes straight into the
    // alert's text field. With the 360 wide buttons centred at -200 and 200, they span -380 to -20
    // and 20 to 380, which leaves a gap of 40 and stays inside the 880 window.
    auto addButton = [&](const char* name, float x, Engine::PanelStyle style, Engine::Color ink,
                         Engine::Text*& label) -> Engine::Button& {
        Engine::GameObject& o = L::Place(window, name, {0.5f, 0}, {360, 130}, {x, 50});
        auto& image = L::AddImage(o, Engine::GeneratedArt::Panel(style));
        auto& button = o.AddComponent<Engine::Button>();
        button.SetTargetGraphic(&image);
        label = &L::AddText(L::Fill(o, "Label", 8), "", L::ButtonSize, ink, true);
        return button;
    };
    alert.negativeButton = &addButton("Negative", -200, Engine::PanelStyle::ButtonLight, L::Ink, alert.negativeText);
    alert.positiveButton = &addButton("Positive", 200, Engine::PanelStyle::ButtonPrimary, L::Paper, alert.positiveText);
    return alert;
}

}  // namespace

// Call it once for a root: nothing checks for existing children, so a second call would add a
// second set of views and bridges. The returned pointers do not own anything and are valid only
// while root's tree lives.
PersistentRoot::Views PersistentRoot::Build(Engine::GameObject& root) {
    Views views;
    auto& audio = root.CreateChild("PlayAudio").AddComponent<Delivery::PlayAudio>();
    audio.CreateAudioSources(PersistentRoot::AudioSources);
    views.playAudio = &audio;
    views.toastView = &BuildToast(root);
    views.dialogView = &BuildDialog(root);
    BuildNativeAlert(root);
    TesterToolsOverlay::Build(root);

    // The HTTP client's hook hands every finished request to this object, so it lives as long as the client's
    // setup: the app-wide root.
    Engine::GameObject& bridge = root.CreateChild("HttpEventBridge");
    // The tag is the gateway's own constant, so both sides agree on this object without holding a
    // pointer to each other. Both handlers have to sit on the tagged object.
    bridge.SetTag(Gateway::RESTUtility::BridgeTag);
    bridge.AddComponent<Delivery::HandleHttpEventFromBridge>();
    bridge.AddComponent<Delivery::DisconnectedFromHttpBridge>();
    return views;
}

}  // namespace Korvane::Scenes
