/*
 * Builds the objects of the home scene in code and wires them to each other by pointers, segues
 * and one shared storyboard configuration. The order in Build matters: the notice comes before the
 * splash that points to it, and the dashboard before the screens that fill its pages. The page
 * scroll views are bound only once all pages are filled. The storyboard root comes last and starts
 * at the router, whose segues lead to the splash or the dashboard.
 */
#include "scenes/DashboardScene.h"

#include <memory>

#include "engine/media/GeneratedArt.h"
#include "engine/media/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ParticleSystem.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/decoration/ParticleFader.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/UIStoryboard.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "frame/entity/AppConfig.h"
#include "home/delivery/BackgroundHandsView.h"
#include "engine/scene/Camera.h"
#include "home/delivery/DashboardView.h"
#include "leaderboards/delivery/LeaderboardView.h"
#include "home/delivery/DesignateView.h"
#include "home/delivery/NoticeView.h"
#include "home/delivery/SplashView.h"
#include "scenes/DashboardScreen.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "home/delivery/navigation/ResetPageScrollOnPageChanged.h"
#include "telemetry/delivery/ClaimPrivateWinningsView.h"
#include "scenes/ExtraLivesScreens.h"
#include "scenes/PrivateContestScreens.h"
#include "scenes/PushNotificationsScreen.h"
#include "scenes/ProfilePage.h"
#include "scenes/RegistrationScreen.h"
#include "scenes/SettingsPage.h"
#include "scenes/SettingsScreens.h"
#include "scenes/TesterToolsOverlay.h"
#include "telemetry/delivery/PushNotificationsView.h"
#include "scenes/SceneLayout.h"
#include "scenes/WallsPage.h"

namespace Korvane::Scenes {

namespace {

using Delivery::Views::UISegue;
using Delivery::Views::UIStoryboardConfigurationPtr;
using Delivery::Views::ViewScaffold;
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Backdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr float BackgroundDepth = -10;

// Each segue sits on a child object of its own, so one view can carry several. The target is a
// view id given as text and is sought under this scene's path, so renaming a view means changing
// its segues too. A segue starts out as a fade; the caller may turn that off on the returned
// reference.
UISegue& AddSegue(GameObject& view, const char* name, const char* target) {
    auto& segue = view.CreateChild(name).AddComponent<UISegue>();
    segue.TargetViewId = target;
    segue.TargetViewScene = {DashboardScene::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// Pass `label` when the caption is set later, as the notice does with its empty one; leave it null
// for a fixed caption.
Engine::Button& AddButton(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position,
                          const std::string& text, Engine::Text** label = nullptr) {
    GameObject& object = L::Place(parent, name, anchor, size, position);
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    auto& button = object.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    auto& labelText = L::AddText(L::Fill(object, "Label", 10), text, L::ButtonSize, L::Paper, true);
    if (label) *label = &labelText;
    return button;
}

// The drifting hands: a camera below every screen that paints the backdrop, and a few particle effects of
// hand pictures that fade in and out together.
Delivery::Views::BackgroundHandsView& BuildBackgroundHands(Engine::Scene& scene) {
    GameObject& object = scene.CreateRoot("BackgroundHandsView");
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetDepth(BackgroundDepth);
    camera.SetClearsBackground(true);
    camera.SetBackgroundColor(Backdrop);
    GameObject& canvasObject = object.CreateChild("Canvas", Engine::TransformKind::Rect);
    canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Engine::CanvasScaler>().SetReferenceResolution({1080, 1920});
    auto& hands = object.AddComponent<Delivery::Views::BackgroundHandsView>();
    // Anchors are fractions of the canvas measured from the bottom left: at the reference size of
    // 1080 by 1920, {0.2, 0.85} is the point 216, 1632.
    const std::pair<Vector2, Engine::HandShape> emitters[] = {
        {{0.2f, 0.85f}, Engine::HandShape::Rock},
        {{0.8f, 0.6f}, Engine::HandShape::Paper},
        {{0.3f, 0.3f}, Engine::HandShape::Scissors},
    };
    int colour = 0;
    for (auto [anchor, shape] : emitters) {
        GameObject& emitter = L::Place(canvasObject, "Hands", anchor, {10, 10});
        auto& system = emitter.AddComponent<Engine::ParticleSystem>();
        system.sprite = Engine::GeneratedArt::Hand(shape, colour);
        // The three emitters use colours 0, 2 and 4.
        colour += 2;
        system.maxParticles = 6;
        // Rate times lifetime, 0.8 x 7 = 5.6, stays just under the cap of 6, so raising either one
        // alone soon runs into maxParticles.
        system.emissionRate = 0.8f;
        system.startLifetime = 7;
        system.startSpeed = 40;
        system.startSize = 150;
        system.gravity = {0, 0, 0};
        // An alpha of 70 out of 255 is about 27 percent, which keeps the hands faint behind the
        // screens.
        system.startColor = {255, 255, 255, 70};
        hands.faders.push_back(&emitter.AddComponent<Delivery::ParticleFader>());
    }
    return hands;
}

// Title, message and button caption are left empty here; the view reaches them through the
// pointers set below.
Delivery::Views::NoticeView& BuildNotice(Engine::Scene& scene, const UIStoryboardConfigurationPtr& configuration) {
    ViewScaffold<Delivery::Views::NoticeView> scaffold(scene.CreateRoot("NoticeView"), configuration, 2);
    auto& notice = scaffold.GetView();
    GameObject& panel = L::Fill(scaffold.Content(), "Panel", 70);
    // Replaces the even margin of 70 that Fill set: on an area of 1080 by 1920 the panel becomes
    // 940 wide and 1320 high, which leaves room for the title's 820.
    panel.GetRectTransform()->Stretch(70, 300, 70, 300);
    L::AddImage(panel, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    GameObject& title = L::Place(panel, "Title", {0.5f, 1}, {820, 200}, {0, -130});
    notice.title = &L::AddText(title, "", L::TitleSize + 8, L::Ink, true);
    notice.title->SetWrap(true);
    GameObject& message = L::Place(panel, "Message", {0.5f, 0.5f}, {800, 520}, {0, 60});
    notice.message = &L::AddText(message, "", L::BodySize + 4, L::Muted);
    notice.message->SetWrap(true);
    notice.button = &AddButton(panel, "Button", {0.5f, 0}, {600, 170}, {0, 110}, "", &notice.buttonLabel);
    // At once, not faded: the splash asks the servers again as it appears, and a fast answer leading back here
    // must not meet a fade that is still hiding the notice.
    notice.segueToSplash = &AddSegue(scaffold.Object(), "SegueToSplash", "SplashView");
    notice.segueToSplash->animatedTransition = false;
    notice.storeLink = Entity::AppConfig().StoreLink();
    return notice;
}

// Takes the finished notice because the splash keeps a pointer to it.
Delivery::Views::SplashView& BuildSplash(Engine::Scene& scene, const UIStoryboardConfigurationPtr& configuration,
                 Delivery::Views::NoticeView& notice) {
    ViewScaffold<Delivery::Views::SplashView> scaffold(scene.CreateRoot("SplashView"), configuration, 1);
    auto& splash = scaffold.GetView();
    GameObject& content = scaffold.Content();

    GameObject& logo = L::Place(content, "Logo", {0.5f, 0.5f}, {1000, 440});
    L::AddText(L::Place(logo, "Name", {0.5f, 1}, {1000, 200}, {0, -10}), "KORVANE", 150, L::Paper, true);
    const Engine::HandShape shapes[] = {Engine::HandShape::Rock, Engine::HandShape::Paper,
                                        Engine::HandShape::Scissors};
    for (int i = 0; i < 3; ++i) {
        // The offsets are -240, 0 and 240; with pictures 220 wide that leaves 20 between
        // neighbours.
        GameObject& hand = L::Place(logo, "Hand", {0.5f, 0}, {220, 220}, {float(i - 1) * 240, 10});
        // Pure decoration, so it is kept from catching touches.
        L::AddImage(hand, Engine::GeneratedArt::Hand(shapes[i], 0)).SetRaycastTarget(false);
    }
    // The name and the hands are children of the logo, so moving or scaling this one transform
    // carries them all.
    splash.Logo = &logo.GetTransform();

    GameObject& tagline = L::Place(content, "Tagline", {0.5f, 0.5f}, {900, 200}, {0, -340});
    auto& taglineText = L::AddText(tagline, "Rock, paper, scissors.\nPlayed live, for prizes.", L::BodySize + 8,
                                   L::Paper);
    taglineText.SetWrap(true);
    splash.objectsToFade.push_back(&tagline.AddComponent<Engine::CanvasGroup>());

    // The canvas group goes on a wrapper around the button, so that the button's picture and
    // caption fade as one.
    GameObject& start = L::Place(content, "Start", {0.5f, 0.5f}, {700, 220}, {0, -620});
    splash.objectsToFade.push_back(&start.AddComponent<Engine::CanvasGroup>());
    auto& play = AddButton(start, "GetStartedButton", {0.5f, 0.5f}, {640, 180}, {}, "GET STARTED");
    // Both pointers name the same button, so a change made through one shows through the other.
    splash.playButton = &play;
    splash.getStartedButton = &play;

    // Shares its centre, {0, -620}, with the start button, so the two should not be visible
    // together.
    GameObject& spinner = L::Place(content, "Spinner", {0.5f, 0.5f}, {110, 110}, {0, -620});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    splash.spinner = &spinner.AddComponent<Delivery::UISpinner>();

    GameObject& version = L::Place(content, "Version", {0.5f, 0}, {600, 70}, {0, 40});
    splash.debugText = &L::AddText(version, "", 32, L::Paper.WithAlpha(0.7f));

    splash.noticeView = &notice;
    splash.segueToDash = &AddSegue(scaffold.Object(), "SegueToDash", "DashboardView");
    splash.segueToNotification = &AddSegue(scaffold.Object(), "SegueToNotification", "PushNotificationsView");
    splash.segueToNoticeView = &AddSegue(scaffold.Object(), "SegueToNotice", "NoticeView");
    splash.segueToRegistrationView = &AddSegue(scaffold.Object(), "SegueToRegistration", "RegistrationView");
    return splash;
}

// Every page's vertical scroll view hands sideways drags to the page strip, and a page the player comes back
// to starts at its top.
void BindPageScrolls(const DashboardScreen::Objects& dashboard) {
    Engine::PageSnapScrollView& pager = *dashboard.view->navScroll;
    // Relies on DashboardScreen having put the ScrollRect and the pager on the same object.
    auto* strip = pager.Object().GetComponent<Engine::ScrollRect>();
    auto& reset = dashboard.view->Object().AddComponent<Delivery::ResetPageScrollOnPageChanged>();
    for (GameObject* page : dashboard.pages) {
        auto* scroll = page->GetComponentInChildren<Delivery::ScrollRectNested>(true);
        if (scroll) {
            scroll->parentScrollRect = strip;
            scroll->horizontalScrollSnapBegin = &pager;
            scroll->horizontalScrollSnapEnd = &pager;
        }
        // Added even when null, so that the list keeps one entry per page and index i stays page
        // i.
        reset.scrolls.push_back(scroll);
    }
    // The callback holds a reference to `reset`, so it is guarded by that component's own
    // lifetime.
    pager.OnPageChanged().Subscribe(reset.Life().Guard([&reset](int page) { reset.OnPageChanged(page); }));
}

}  // namespace

// Returns just the pieces the scene's container needs; the other links between screens are made in
// here.
DashboardScene::Objects DashboardScene::Build(Engine::Scene& scene) {
    UIStoryboardConfigurationPtr configuration = L::StoryboardConfiguration();
    Objects objects;
    objects.backgroundHands = &BuildBackgroundHands(scene);

    ViewScaffold<Delivery::Views::DesignateView> router(scene.CreateRoot("DesignateView"), configuration, 1);
    router.GetView().segueToSplash = &AddSegue(router.Object(), "SegueToSplash", "SplashView");
    router.GetView().segueToDashboard = &AddSegue(router.Object(), "SegueToDashboard", "DashboardView");

    auto& notice = BuildNotice(scene, configuration);
    auto& splash = BuildSplash(scene, configuration, notice);
    splash.pushNotificationsView = &PushNotificationsScreen::Build(scene);
    RegistrationScreen::Build(scene, ScenePath);
    // Made before the page builders below, which need its pages, its private list and its pager.
    DashboardScreen::Objects dashboard = DashboardScreen::Build(scene, configuration);
    const PrivateContestScreens::Objects privateContests =
        PrivateContestScreens::Build(*dashboard.pages[0], *dashboard.privateList, *dashboard.contestsScroll);
    objects.privateGameFactory = privateContests.factory;
    // The private claim was built with the dashboard, before the private contest view existed, so
    // the link can only be made now.
    dashboard.privateClaim->joinPrivateContestView = privateContests.view;
    ExtraLivesScreens::Build(scene);
    SettingsPage::Build(*dashboard.pages[2], dashboard.view->navScroll);
    // The testers' way in: an invisible square in the settings page's top corner, under the header.
    TesterToolsOverlay::BuildHiddenSwitch(*dashboard.pages[2], {1, 1}, {150, 150},
                                          {-10, -DashboardScreen::HeaderHeight - 10});
    ProfilePage::Build(*dashboard.pages[3]);
    SettingsScreens::Build(scene);
    // The camera is looked up on the dashboard view's own object and dereferenced unchecked, so it
    // must be there by now.
    WallsPage::Objects walls =
        WallsPage::Build(*dashboard.pages[1], *dashboard.view->Object().GetComponent<Engine::Camera>());
    walls.view->navScroll = dashboard.view->navScroll;
    // Has to follow the page builders: it searches each page for its scroll view and would find
    // none in a page not yet filled.
    BindPageScrolls(dashboard);
    objects.cellLeaderboardPool = walls.cellPool;

    auto& storyboard = scene.CreateRoot("Storyboard").AddComponent<Delivery::Views::UIStoryboard>();
    // The router is the first view shown. The configuration is the same shared one that the
    // router, notice, splash and dashboard were given.
    storyboard.initialView = &router.GetView();
    storyboard.initialSceneView = {ScenePath};
    storyboard.storyboardConfiguration = configuration;
    return objects;
}

}  // namespace Korvane::Scenes
