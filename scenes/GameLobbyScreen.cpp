/*
 * Builds the lobby screen in code and links its pieces through pointer fields of the view and of a
 * few components. Build makes the root and the scaffold first, because the segues hang from the
 * root and the visible parts from the scaffold's content. The helpers then add the fading parts,
 * the prize panel and the full-contest popup. Parts is filled along the way and handed back with
 * the components that callers may need. Texts that depend on the contest start empty or with a
 * placeholder.
 */
#include "scenes/GameLobbyScreen.h"

#include "contest/delivery/GameIsFullPopupDisplayer.h"
#include "contest/delivery/GameLobbyView.h"
#include "contest/delivery/ShowMessageWhenRejoiningFromRecovery.h"
#include "contest/delivery/UserCountDisplayer.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/ObjectRef.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/PopupTile.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using Delivery::Game::GameLobbyView;
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Backdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Vector2 Centre{0.5f, 0.5f};
// The get-ready group waits one screen width to the right and springs in to x 0.
constexpr float GetReadyStartX = 1080;

// A part that fades in and out with the screen, in the order it was added.
GameObject& AnimatedPart(GameLobbyView& view, GameObject& parent, const char* name, Vector2 size, Vector2 position) {
    GameObject& part = L::Place(parent, name, Centre, size, position);
    part.AddComponent<Engine::CanvasGroup>();
    // Build and BuildPrizes call this for Heading, Clock, Players, Prizes and DetailsButton in
    // turn, so the list holds their fades in that order; moving a call moves its entry.
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// Turns an existing object into a button: the panel image sits on the object itself and the
// caption on a child inside it. The image keeps its raycast target, unlike the plain panels on
// this screen, so taps have something to land on.
Engine::Button& AddButton(GameObject& object, Engine::PanelStyle style, const char* text, Engine::Color ink) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Label", 12), text, L::ButtonSize, ink, true);
    return button;
}

// Each segue gets its own child of the given object. The target is set only by name and scene
// path, so it need not exist yet: GameScene::Build makes the lobby before the battle and end
// screens.
Delivery::Views::UISegue& AddSegue(GameObject& view, const char* name, const char* target) {
    auto& segue = view.CreateChild(name).AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = target;
    segue.TargetViewScene = {GameLobbyScreen::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// Leaves three texts empty and gives the view their pointers: the main prize, the runners-up label
// and the consolation prize. The main prize is appended to a list while the other two are single
// pointers, so a second call would add to the one and replace the others.
void BuildPrizes(GameLobbyView& view, GameObject& content) {
    GameObject& panel = AnimatedPart(view, content, "Prizes", {940, 560}, {0, -130});
    L::AddImage(panel, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel)).SetRaycastTarget(false);
    L::AddText(L::Place(panel, "MainTitle", {0.5f, 1}, {860, 70}, {0, -30}), "MAIN PRIZE", 38, L::Muted, true);
    GameObject& main = L::Place(panel, "MainPrize", {0.5f, 1}, {860, 170}, {0, -100});
    Engine::Text& mainText = L::AddText(main, "", 76, L::Ink, true);
    // The prize text is not known here, so it may wrap and resize within the 860 by 170 box
    // instead of keeping the size of 76.
    mainText.SetWrap(true);
    mainText.SetAutoSize(true, 40);
    view.mainPrize.push_back(&mainText);
    L::AddImage(L::Place(panel, "Divider", {0.5f, 0.5f}, {760, 4}, {0, -20}), nullptr, L::Muted.WithAlpha(0.4f))
        .SetRaycastTarget(false);
    view.finalFiveLabelText =
        &L::AddText(L::Place(panel, "RunnersUp", {0.5f, 0}, {860, 70}, {0, 180}), "", 38, L::Muted, true);
    GameObject& consolation = L::Place(panel, "ConsolationPrize", {0.5f, 0}, {860, 130}, {0, 40});
    view.consolationPrize = &L::AddText(consolation, "", 56, L::Ink, true);
    view.consolationPrize->SetWrap(true);
    view.consolationPrize->SetAutoSize(true, 30);
}

// Works on a copy of Parts and returns it with the two popup fields set. The caller has to assign
// the result back, as Build does, or its own Parts keeps those two fields null.
GameLobbyScreen::Parts BuildFullPopup(GameObject& content, GameLobbyScreen::Parts parts) {
    GameObject& overlay = L::Fill(content, "GameIsFullPopup");
    auto& group = overlay.AddComponent<Engine::CanvasGroup>();
    L::AddImage(overlay, nullptr, L::Dim);
    GameObject& tile = L::Place(overlay, "Tile", Centre, {900, 640});
    L::AddImage(tile, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    L::AddText(L::Place(tile, "Title", {0.5f, 1}, {820, 120}, {0, -60}), "This game is full", L::TitleSize + 8, L::Ink,
               true);
    Engine::Text& message = L::AddText(L::Place(tile, "Message", {0.5f, 0.5f}, {800, 200}, {0, 40}),
                                       "Every place in this contest is taken. Try the next one!", L::BodySize,
                                       L::Muted);
    message.SetWrap(true);
    GameObject& close = L::Place(tile, "CloseButton", {0.5f, 0}, {560, 150}, {0, 70});
    // One button serves two components: the popup tile and the displayer both receive this
    // pointer.
    auto& closeButton = AddButton(close, Engine::PanelStyle::ButtonPrimary, "OK", L::Paper);

    auto& popup = overlay.AddComponent<Delivery::PopupTile>();
    popup.canvasGroup = &group;
    popup.tileTransform = tile.GetRectTransform();
    popup.closeButton = &closeButton;
    auto& displayer = overlay.AddComponent<Delivery::Game::GameIsFullPopupDisplayer>();
    displayer.closeGameFullBlockerButton = &closeButton;
    // The callback keeps an ObjectRef instead of a raw pointer and tests what Get returns, so when
    // the reference yields null the call does nothing.
    displayer.showGameIsFullBlocker = [tileRef = Engine::ObjectRef<Delivery::PopupTile>(&popup)] {
        if (Delivery::PopupTile* shown = tileRef.Get()) shown->Show();
    };
    parts.fullPopup = &displayer;
    parts.fullPopupTile = &popup;
    return parts;
}

}  // namespace

// The pointers in the result refer to components of scene objects, so they are good only as long
// as those objects exist.
GameLobbyScreen::Parts GameLobbyScreen::Build(Engine::Scene& scene, float cameraDepth) {
    GameObject& object = scene.CreateRoot(ViewName);
    Delivery::Views::ViewScaffold<GameLobbyView> scaffold(object, L::StoryboardConfiguration(), cameraDepth);
    GameLobbyView& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    Parts parts;
    parts.view = &view;

    GameObject& background = L::Fill(content, "Background");
    view.backgroundImage = &L::AddImage(background, nullptr, Backdrop);
    view.backgroundImage->SetRaycastTarget(false);
    GameObject& foreground = L::Place(content, "Foreground", {0.5f, 1}, {1080, 560}, {0, 0});
    view.foregroundImage = &L::AddImage(foreground, nullptr);
    // The image has no sprite yet. Keeping the aspect matters once it gets one, since the 1080 by
    // 560 strip would otherwise stretch a picture of another shape.
    view.foregroundImage->SetPreserveAspect(true);
    view.foregroundImage->SetRaycastTarget(false);

    GameObject& heading = AnimatedPart(view, content, "Heading", {940, 90}, {0, 720});
    L::AddText(heading, "THE GAME STARTS IN", 46, L::Paper.WithAlpha(0.85f), true);

    GameObject& clock = AnimatedPart(view, content, "Clock", {760, 260}, {0, 540});
    GameObject& countdownGroup = L::Fill(clock, "Countdown");
    L::AddImage(countdownGroup, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
    view.countdown = &L::AddText(L::Fill(countdownGroup, "Text", 20), GameLobbyView::NoCountdownText, 170, Accent, true);
    view.countdownParent = &countdownGroup;
    // Both groups are children of the clock, so they fade as one part. They are 760 wide with
    // centres 1080 apart, which leaves a gap of 320 between them while this one waits.
    GameObject& getReady = L::Place(clock, "GetReady", Centre, {760, 260}, {GetReadyStartX, 0});
    L::AddImage(getReady, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary)).SetRaycastTarget(false);
    L::AddText(L::Fill(getReady, "Text", 20), "GET READY!", 120, L::Paper, true);
    view.getReadyParent = &getReady;

    GameObject& players = AnimatedPart(view, content, "Players", {760, 180}, {0, 300});
    L::AddText(L::Place(players, "Title", {0.5f, 1}, {760, 60}, {0, 0}), "PLAYERS IN THE LOBBY", 38,
               L::Paper.WithAlpha(0.85f), true);
    GameObject& count = L::Place(players, "Count", {0.5f, 0}, {760, 120}, {0, 0});
    auto& counter = count.AddComponent<Delivery::Game::UserCountDisplayer>();
    counter.fadeToColor = L::Paper;
    counter.userCounter = &L::AddText(count, "0", 110, L::Paper, true);
    parts.counter = &counter;

    BuildPrizes(view, content);

    GameObject& details = AnimatedPart(view, content, "DetailsButton", {620, 140}, {0, -540});
    view.detailsButton = &AddButton(details, Engine::PanelStyle::ButtonLight, "PRIZE DETAILS", L::Ink);
    // Reads detailsButton, so it has to follow the line that sets it.
    view.tappableButtons = {view.detailsButton};

    GameObject& rejoining = L::Place(content, "RejoiningMessage", Centre, {940, 130}, {0, -720});
    L::AddImage(rejoining, Engine::GeneratedArt::Panel(Engine::PanelStyle::Toast)).SetRaycastTarget(false);
    L::AddText(L::Fill(rejoining, "Text", 16), "Reconnecting you to the game...", L::BodySize, L::Paper, true);
    // The component sits on content and not on the panel it points to, so switching the panel off
    // does not switch off the component as well.
    auto& message = content.AddComponent<Delivery::Game::ShowMessageWhenRejoiningFromRecovery>();
    message.panel = &rejoining;
    parts.rejoining = &message;

    parts = BuildFullPopup(content, parts);

    view.segueToGame = &AddSegue(object, "SegueToGame", GameViewName);
    view.segueToEliminated = &AddSegue(object, "SegueToEliminated", EliminatedViewName);
    return parts;
}

}  // namespace Korvane::Scenes
