/*
 * Builds the battle screen, and beside it a plain test view under a root of its own, by creating
 * objects and linking their components through pointers. Build works through the hands, the
 * player's stats, the opponent's panel, the banners, the choice buttons and the extra-life offer.
 * Some helpers return the widget for the view to keep, while others fill a component that Build
 * has already added. Pieces that wait for an event start inactive, at alpha 0 or with their image
 * disabled. The status bar is made by GameScene, which later finds it again by searching under the
 * returned view.
 */
#include "scenes/GameMatchScreen.h"

#include "contest/delivery/BattleMovesDisplayer.h"
#include "contest/delivery/ExtraLifeDisplayer.h"
#include "contest/delivery/GameMatchView.h"
#include "contest/delivery/HandAnimator.h"
#include "contest/delivery/HistoryDisplayer.h"
#include "contest/delivery/NoOpponentInfoView.h"
#include "contest/delivery/OpponentDisplayer.h"
#include "contest/delivery/OrvintaTestMatchView.h"
#include "contest/delivery/PlayerStatsDisplayer.h"
#include "contest/delivery/UIHandChoiceButtonUxFeedbackOnClick.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/DestroyByTIme.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/decoration/UIEmitter.h"
#include "frame/delivery/decoration/UIFlickerGroup.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/UserDisplayer.h"
#include "scenes/GameScene.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using L = SceneLayout;
using Engine::GameObject;
using Engine::GeneratedArt;
using Engine::PanelStyle;
using Engine::Vector2;
using Engine::Vector3;
using namespace Delivery::Game;

constexpr Engine::Color Backdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Win = Engine::Color::FromBytes(0x3E, 0xD6, 0x8C);
constexpr Engine::Color Lose = Engine::Color::FromBytes(0xFF, 0x5A, 0x6E);
// Anchors are fractions of the parent with y growing upwards. Offsets from Top are therefore
// negative to move down, as in -40 for the stats bar, and offsets from Bottom are positive to move
// up, as in 70 for the choice row.
constexpr Vector2 Top{0.5f, 1};
constexpr Vector2 Centre{0.5f, 0.5f};
constexpr Vector2 Bottom{0.5f, 0};

// The won and eliminated views named by the callers are built after this screen. That works
// because only their names and the scene path are set here, not pointers to them.
Delivery::Views::UISegue& AddSegue(GameObject& view, const char* name, const char* target) {
    auto& segue = view.CreateChild(name).AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = target;
    segue.TargetViewScene = {GameMatchScreen::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// A hand: a sway parent at the hand's column, the hand moving inside it between its three places.
HandAnimator& BuildHand(GameObject& parent, const char* name, float startY, float endY, float outY, float rotation) {
    // The slide has no size and sits at the middle of the arena, so the hand's local positions are
    // plain offsets from that middle.
    GameObject& slide = L::Place(parent, std::string(name) + "Slide", Centre, {0, 0});
    // The hand is placed at outY, so it starts out of sight. On a canvas 1920 high the edge is 960
    // from the centre, while a hand 340 high at 1300 comes no nearer than 1300 - 170 = 1130.
    GameObject& hand = L::Place(slide, name, Centre, {320, 340}, {0, outY});
    hand.GetTransform().SetLocalRotation(rotation);
    GameObject& prep = L::Fill(hand, "PrepHand");
    auto& prepImage = L::AddImage(prep, nullptr);
    prepImage.SetPreserveAspect(true);
    prepImage.SetRaycastTarget(false);
    GameObject& normal = L::Fill(hand, "NormalHand");
    auto& normalImage = L::AddImage(normal, nullptr);
    normalImage.SetPreserveAspect(true);
    normalImage.SetRaycastTarget(false);
    // Both images fill the same rectangle, so only the prep hand starts active; with both on they
    // would overlap.
    normal.SetActive(false);
    auto& animator = hand.AddComponent<HandAnimator>();
    // Start is copied from the placed hand and the other two from start, then only y is replaced,
    // so the hand moves straight up and down. The opponent's hand gets y 280 for start, 240 for
    // end and 1300 for out of screen. The rotation does not affect these values, because they are
    // in the slide's space.
    animator.localPosStart = hand.GetTransform().LocalPosition();
    animator.localPosStart.y = startY;
    animator.localPosEnd = animator.localPosStart;
    animator.localPosEnd.y = endY;
    animator.localPosOutOfScreen = animator.localPosStart;
    animator.localPosOutOfScreen.y = outY;
    animator.prepHandObject = &prep;
    animator.normalHandObject = &normal;
    animator.prepHand = &prepImage;
    animator.normalHand = &normalImage;
    return animator;
}

// Makes one icon for each slot and appends them from left to right, so an index in moveImages is
// also the slot number.
HistoryDisplayer& BuildHistory(GameObject& parent, const char* name, Vector2 anchor, Vector2 position) {
    GameObject& row = L::Place(parent, name, anchor, {330, 100}, position);
    auto& history = row.AddComponent<HistoryDisplayer>();
    for (int slot = 0; slot < HistoryDisplayer::Slots; ++slot) {
        // Slots 0, 1 and 2 land at x 55, 165 and 275, which leaves 20 between icons 90 wide. A
        // fourth would be centred at 385, beyond the row's width of 330, so more slots would need
        // a wider row.
        GameObject& icon = L::Place(row, "Move" + std::to_string(slot), {0, 0.5f}, {90, 90}, {55.0f + slot * 110, 0});
        auto& image = L::AddImage(icon, nullptr);
        image.SetRaycastTarget(false);
        // An image without a sprite still draws a plain rectangle, as the backdrops here do, so an
        // empty slot is disabled until it has a move to show.
        image.SetEnabled(false);
        history.moveImages.push_back(&image);
    }
    history.animate = true;
    return history;
}

// The victory, draw and defeat banners all lie at the same central place, so the alpha of the
// returned group decides which one is seen. They start at 0 and do not block raycasts, so taps
// pass through them.
Engine::CanvasGroup& BuildBanner(GameObject& parent, const char* name, const char* text, Engine::Color colour) {
    GameObject& banner = L::Place(parent, name, Centre, {860, 150}, {0, 0});
    auto& group = banner.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    group.SetBlocksRaycasts(false);
    L::AddImage(banner, GeneratedArt::Panel(PanelStyle::PanelDark), colour).SetRaycastTarget(false);
    L::AddText(L::Fill(banner, "Label", 10), text, 96, L::Paper, true);
    GameObject& sparkles = banner.CreateChild("Flicker");
    auto& flicker = sparkles.AddComponent<Delivery::UIFlickerGroup>();
    flicker.autoFindInChildren = true;
    return group;
}

// Fills the component that the caller has already added to content. The two hearts and the golden
// life are separate panels in the same middle part of the bar, so only one of them should be
// active at a time.
void BuildStats(GameObject& content, PlayerStatsDisplayer& stats) {
    GameObject& bar = L::Place(content, "PlayerStats", Top, {1000, 170}, {0, -40});
    L::AddImage(bar, GeneratedArt::Panel(PanelStyle::PanelDark)).SetRaycastTarget(false);

    GameObject& matches = L::Place(bar, "Matches", {0, 0.5f}, {250, 150}, {150, 0});
    L::AddText(L::Place(matches, "Caption", Top, {250, 50}, {0, -10}), "MATCHES", 30, L::Paper.WithAlpha(0.7f), true);
    stats.matchesCount = &L::AddText(L::Place(matches, "Count", Bottom, {250, 90}, {0, 5}), "0", 72, L::Paper, true);
    GameObject& victories = L::Place(bar, "Victories", {1, 0.5f}, {250, 150}, {-150, 0});
    L::AddText(L::Place(victories, "Caption", Top, {250, 50}, {0, -10}), "WINS", 30, L::Paper.WithAlpha(0.7f), true);
    stats.victoriesCount = &L::AddText(L::Place(victories, "Count", Bottom, {250, 90}, {0, 5}), "0", 72, L::Paper, true);

    GameObject& normal = L::Place(bar, "NormalLives", Centre, {300, 130});
    for (int i = 0; i < 2; ++i) {
        // The hearts are centred at -65 and 65, 130 apart, so icons 110 wide leave a gap of 20.
        GameObject& heart = L::Place(normal, "Heart" + std::to_string(i), Centre, {110, 110}, {i == 0 ? -65.0f : 65.0f, 0});
        auto& image = L::AddImage(heart, GeneratedArt::Heart(true));
        image.SetPreserveAspect(true);
        image.SetRaycastTarget(false);
        stats.hearts[i] = &image;
    }
    stats.normalLivesPanel = &normal;
    // A template for later copies, not an object on the screen. The lambda captures nothing, so it
    // holds no reference to this function's locals and can run after the function has returned.
    stats.lostHeartTemplate = Engine::MakePrefab("LostHeart", Engine::TransformKind::Rect, [](GameObject& o) {
        // Matches the size and place of the right-hand heart, Heart1. If the hearts in the bar
        // move or change size, this line has to follow.
        o.GetRectTransform()->AnchorAt(Centre, {110, 110}, {65, 0});
        // The lost heart lingers a moment over the heart it replaces, then goes.
        auto& image = L::AddImage(o, GeneratedArt::Heart(false));
        image.SetRaycastTarget(false);
        image.SetPreserveAspect(true);
        auto& timer = o.AddComponent<Delivery::DestroyByTIme>();
        timer.lifetime = 0.6f;
        timer.autostart = true;
    });

    GameObject& golden = L::Place(bar, "GoldenLife", Centre, {300, 130});
    GameObject& ring = L::Place(golden, "Glow", Centre, {150, 150});
    auto& glow = L::AddImage(ring, GeneratedArt::Panel(PanelStyle::Circle), Accent.WithAlpha(0.5f));
    glow.SetRaycastTarget(false);
    GameObject& goldHeart = L::Place(golden, "ExtraHeart", Centre, {120, 120});
    auto& goldImage = L::AddImage(goldHeart, GeneratedArt::ExtraHeartIcon());
    goldImage.SetPreserveAspect(true);
    goldImage.SetRaycastTarget(false);
    auto& emitter = golden.AddComponent<Delivery::UIEmitter>();
    emitter.targets = {&glow};
    // The glow is 150 wide, so it grows from 120, the size of the heart itself, to 210 over 1.2
    // seconds and spreads out around the heart.
    emitter.startScale = {0.8f, 0.8f};
    emitter.endScale = {1.4f, 1.4f};
    emitter.timeToFinish = 1.2f;
    stats.uiEmitter = &emitter;
    stats.extraLivesPanel = &golden;
    // Starts off because the normal hearts occupy the same place in the bar.
    golden.SetActive(false);
}

// The index ties everything together: handButtons[i] and handIcons[i] belong to the same choice
// object, so both have to be filled in the same pass.
void BuildChoices(GameObject& content, BattleMovesDisplayer& moves) {
    GameObject& row = L::Place(content, "ChoiceButtons", Bottom, {1020, 300}, {0, 70});
    for (int i = 0; i < BattleMovesDisplayer::ButtonCount; ++i) {
        // Indexes 0, 1 and 2 give x -340, 0 and 340. Circles 290 wide then leave gaps of 50 and
        // span 970 of the row's 1020. Subtracting 1 centres the row only for three buttons.
        GameObject& object = L::Place(row, "Choice" + std::to_string(i), Centre, {290, 290}, {(i - 1) * 340.0f, 0});
        auto& background = L::AddImage(object, GeneratedArt::Panel(PanelStyle::Circle), L::Paper.WithAlpha(0.12f));
        auto& button = object.AddComponent<Delivery::UIButton>();
        button.SetTargetGraphic(&background);
        // The button's built-in transition is turned off so that it does not compete with the
        // feedback component added next to the same object.
        button.SetTransition(Engine::Selectable::Transition::None);
        object.AddComponent<UIHandChoiceButtonUxFeedbackOnClick>().useDarkColor = true;
        GameObject& icon = L::Fill(object, "Icon", 20);
        auto& image = L::AddImage(icon, nullptr);
        image.SetPreserveAspect(true);
        // Taps belong to the circle behind, which is the button's target graphic; the icon on top
        // must let them through.
        image.SetRaycastTarget(false);
        moves.handButtons[i] = &button;
        moves.handIcons[i] = &image;
    }
}

// Covers the whole content with a dim layer and puts a card in the middle, with a countdown ring,
// a counter of lives and the button. The displayer is added last, once the parts it points to
// exist.
ExtraLifeDisplayer& BuildOffer(GameObject& content) {
    GameObject& offer = L::Fill(content, "ExtraLifeOffer");
    auto& group = offer.AddComponent<Engine::CanvasGroup>();
    group.SetAlpha(0);
    L::AddImage(offer, nullptr, L::Dim.WithAlpha(0.8f));
    GameObject& card = L::Place(offer, "Card", Centre, {860, 1000});
    L::AddImage(card, GeneratedArt::Panel(PanelStyle::Panel)).SetRaycastTarget(false);
    L::AddText(L::Place(card, "Title", Top, {780, 120}, {0, -50}), "Use an extra life?", L::TitleSize, L::Ink, true);
    GameObject& ringObject = L::Place(card, "Ring", Centre, {340, 340}, {0, 90});
    L::AddImage(ringObject, GeneratedArt::Panel(PanelStyle::Circle), L::Muted.WithAlpha(0.25f)).SetRaycastTarget(false);
    GameObject& ovalObject = L::Fill(ringObject, "Oval");
    auto& oval = L::AddImage(ovalObject, GeneratedArt::Panel(PanelStyle::Circle), Accent);
    // The fill method and amount only take effect on an image of the filled type. At amount 0 none
    // of the accent colour shows, and raising it towards 1 sweeps the colour round the full
    // circle.
    oval.SetType(Engine::Image::Type::Filled);
    oval.SetFillMethod(Engine::Image::FillMethod::Radial360);
    oval.SetFillAmount(0);
    oval.SetRaycastTarget(false);
    // The inset of 40 on each side turns the 340 disc into one of 260, which covers the middle of
    // the discs below and leaves a ring 40 wide. It has to come after the oval and before the
    // number, or it would hide the number too.
    GameObject& inner = L::Fill(ringObject, "Inner", 40);
    L::AddImage(inner, GeneratedArt::Panel(PanelStyle::Circle), L::Paper).SetRaycastTarget(false);
    auto& number = L::AddText(L::Fill(ringObject, "Seconds"), "5", 150, L::Ink, true);
    auto& counter = L::AddText(L::Place(card, "Counter", Bottom, {780, 80}, {0, 250}), "You Have 0", L::BodySize,
                               L::Muted, true);
    GameObject& buttonObject = L::Place(card, "UseLifeButton", Bottom, {700, 150}, {0, 60});
    auto& background = L::AddImage(buttonObject, GeneratedArt::Panel(PanelStyle::ButtonPrimary));
    auto& button = buttonObject.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&background);
    L::AddText(L::Fill(buttonObject, "Label", 12), "USE EXTRA LIFE", L::ButtonSize, L::Paper, true);

    auto& displayer = offer.AddComponent<ExtraLifeDisplayer>();
    displayer.useLifeButton = &button;
    displayer.extraLivesPanel = &group;
    displayer.oval = &oval;
    displayer.ovalText = &number;
    displayer.extraLivesCounter = &counter;
    return displayer;
}

// A separate root with its own scaffold at depth 20, above the battle screen's default of 10. It
// has only two texts and three plain buttons, and none of it is linked to the battle view.
void BuildTestView(Engine::Scene& scene) {
    GameObject& object = scene.CreateRoot(GameMatchScreen::TestViewName);
    Delivery::Views::ViewScaffold<OrvintaTestMatchView> scaffold(object, L::StoryboardConfiguration(), 20);
    OrvintaTestMatchView& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, L::Paper);
    view.playerText = &L::AddText(L::Place(content, "Player", Top, {1000, 200}, {0, -200}), "", L::BodySize, L::Ink);
    view.opponentText = &L::AddText(L::Place(content, "Opponent", Top, {1000, 200}, {0, -450}), "", L::BodySize, L::Ink);
    const char* names[] = {"Rock", "Paper", "Scissors"};
    // Addresses of the view's three button fields, in the same order as the names, let one loop
    // set separate members. Index 2, for example, makes "ScissorsButton" and stores it in
    // scissorsButton, so both arrays have to be reordered together.
    Engine::Button** buttons[] = {&view.rockButton, &view.paperButton, &view.scissorsButton};
    for (int i = 0; i < 3; ++i) {
        GameObject& b = L::Place(content, std::string(names[i]) + "Button", Bottom, {300, 140}, {(i - 1) * 340.0f, 200});
        auto& image = L::AddImage(b, GeneratedArt::Panel(PanelStyle::ButtonPrimary));
        auto& button = b.AddComponent<Engine::Button>();
        button.SetTargetGraphic(&image);
        L::AddText(L::Fill(b, "Label", 8), names[i], L::ButtonSize, L::Paper, true);
        *buttons[i] = &button;
    }
}
}  // namespace

// The returned view is the handle to the screen: most widgets are reached through its pointer
// fields, which are set as each widget is built.
GameMatchView& GameMatchScreen::Build(Engine::Scene& scene, float cameraDepth) {
    GameObject& object = scene.CreateRoot(ViewName);
    Delivery::Views::ViewScaffold<GameMatchView> scaffold(object, L::StoryboardConfiguration(), cameraDepth);
    GameMatchView& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, Backdrop);

    // The hands sit in the middle band; the opponent's points down from the top.
    GameObject& arena = L::Place(content, "Arena", Centre, {1080, 1000});
    // Waiting places clear of the countdown, reveal places clear of the banner.
    view.opponentHand = &BuildHand(arena, "OpponentHand", 280, 240, 1300, 180);
    // Mirrors the opponent's values below the centre and is not rotated. Going from start to end,
    // each hand moves 40 towards the middle, from 280 to 240 on one side and from -280 to -240 on
    // the other.
    view.playerHand = &BuildHand(arena, "PlayerHand", -280, -240, -1300, 0);

    auto& stats = content.AddComponent<PlayerStatsDisplayer>();
    BuildStats(content, stats);
    view.playerStatsDisplayer = &stats;

    // Below the status bar's place, which "Opponent Inactive" takes while the panel shows.
    GameObject& opponentPanel = L::Place(content, "Opponent", Top, {1000, 110}, {0, -395});
    auto& opponentGroup = opponentPanel.AddComponent<Engine::CanvasGroup>();
    opponentGroup.SetAlpha(0);
    GameObject& avatarObject = L::Place(opponentPanel, "Avatar", {0, 0.5f}, {120, 120}, {70, 0});
    auto& avatar = avatarObject.AddComponent<Engine::RawImage>();
    avatar.SetTexture(GeneratedArt::Avatar(0));  // until the opponent's own arrives
    GameObject& nameObject = L::Place(opponentPanel, "Name", {0, 0.5f}, {480, 100}, {390, 0});
    auto& name = L::AddText(nameObject, "", L::BodySize, L::Paper, true, Engine::TextAnchor::MiddleLeft);
    // Two components share the panel: this one holds the name and avatar, and the opponent
    // displayer below points to it and to the panel's group. It is made first so that the pointer
    // can be set.
    auto& user = opponentPanel.AddComponent<Delivery::General::UserDisplayer>();
    user.userName = &name;
    user.avatar = &avatar;
    auto& opponent = opponentPanel.AddComponent<OpponentDisplayer>();
    opponent.panel = &opponentGroup;
    opponent.userDisplayer = &user;
    view.opponentDisplayer = &opponent;
    // This row is a child of the opponent's panel, so the panel's alpha hides it too. The player's
    // own row hangs from content and does not depend on that panel.
    view.opponentMoves = &BuildHistory(opponentPanel, "OpponentMoves", {1, 0.5f}, {-185, 0});

    view.playerMoves = &BuildHistory(content, "PlayerMoves", Bottom, {0, 400});

    auto& countdown = L::AddText(L::Place(content, "BattleCountdown", Centre, {400, 260}, {0, 0}), "", 200, Accent, true);
    view.battleCountdown = &countdown;
    // The view keeps the text but its object is inactive, so setting the text alone shows nothing;
    // the object has to be activated as well.
    countdown.Object().SetActive(false);

    view.victoryText = &BuildBanner(content, "VictoryBanner", "VICTORY", Win);
    view.drawText = &BuildBanner(content, "DrawBanner", "DRAW", L::Muted);
    view.loseText = &BuildBanner(content, "LoseBanner", "DEFEAT", Lose);

    auto& moves = content.AddComponent<BattleMovesDisplayer>();
    BuildChoices(content, moves);
    view.battleMovesDisplayer = &moves;

    // The returned bar is not stored in the view. GameScene::Build looks for it among the view's
    // children, so it has to stay somewhere under this content.
    GameScene::BuildStatusBar(content);

    GameObject& notice = L::Place(content, "NotMoveSentMessage", Centre, {900, 240}, {0, 40});
    L::AddImage(notice, GeneratedArt::Panel(PanelStyle::Panel)).SetRaycastTarget(false);
    L::AddText(L::Fill(notice, "Label", 30), "Your move did not get through: the connection was lost.", L::BodySize,
               L::Ink, true);
    notice.SetActive(false);
    view.panelNotMoveSentMessage = &notice;

    BuildOffer(content);
    content.AddComponent<NoOpponentInfoView>();

    // The segues are children of the root object, outside the content that holds the visible
    // widgets.
    view.segueToVictory = &AddSegue(object, "SegueToVictory", WonViewName);
    view.segueToEliminated = &AddSegue(object, "SegueToEliminated", EliminatedViewName);
    BuildTestView(scene);
    return view;
}

}  // namespace Korvane::Scenes
