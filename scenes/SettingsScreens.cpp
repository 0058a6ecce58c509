/*
 * Assembles the settings screens in code. Each builder creates a root object, lets a view scaffold
 * make the view and its content area, adds a backdrop, a header and a segue back to the dashboard,
 * and then the screen's own controls. The builders hand these controls to the view by filling its
 * public pointers and lists, so the view can work with them later. The three forms share
 * FormScreen for the common part, while the two reading screens share ScrollArea. Handlers are
 * subscribed through the view's life guard, after the controls they depend on exist.
 */
#include "scenes/SettingsScreens.h"

#include <string>
#include <utility>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/lists/UICellAppearing.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "engine/ui/Image.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/entity/SpriteConfig.h"
#include "home/delivery/navigation/HowToPlayView.h"
#include "home/delivery/settings/ChangeEmailView.h"
#include "home/delivery/settings/ChangeHandTypeView.h"
#include "home/delivery/settings/ChangePasswordView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "scenes/SettingsParts.h"
#include "home/delivery/navigation/RulesView.h"
#include "scenes/DashboardScene.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using Delivery::Views::AnimatedView;
using Delivery::Views::UISegue;
using Engine::GameObject;
using L = SceneLayout;

// Equal to SettingsParts::RowWidth, so scrolled cells line up with the form rows. On the 1080 wide
// reference it leaves 70 on each side.
constexpr float Width = 940;

// Only sets up the way back, a fading dismiss to the dashboard view in its scene. Each screen gets
// its own segue on a child object, and starting it is left to the view that stores the pointer.
UISegue& BackSegue(GameObject& object) {
    auto& segue = object.CreateChild("SegueToSettings").AddComponent<UISegue>();
    segue.TargetViewId = SettingsScreens::DashboardViewName;
    segue.TargetViewScene = {DashboardScene::ScenePath};
    segue.transitionType = Delivery::Views::TransitionType::dismiss;
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// A part that fades in and out with its screen, in the order it was added.
GameObject& AnimatedPart(AnimatedView& view, GameObject& parent, const char* name, Engine::Vector2 anchor,
                         Engine::Vector2 size, Engine::Vector2 position) {
    GameObject& part = L::Place(parent, name, anchor, size, position);
    // The canvas group gives the part one alpha for itself and all its children, so the whole part
    // can fade as one.
    part.AddComponent<Engine::CanvasGroup>();
    // The order of this list is the order of the calls: on the forms the header comes first and
    // the form body second.
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// The title bar: a back button at the left and the screen's title.
Engine::Button& Header(AnimatedView& view, GameObject& content, const std::string& title, Engine::Color ink = L::Paper) {
    // The bar starts 60 below the top and is 200 high, so it ends at 260. The scroll area starts
    // at 290 and the form body at 300. A taller header means moving both.
    GameObject& bar = AnimatedPart(view, content, "Header", {0.5f, 1}, {1080, 200}, {0, -60});
    GameObject& back = L::Place(bar, "BackButton", {0, 0.5f}, {150, 150}, {40, 0});
    auto& image = L::AddImage(back, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), L::Paper);
    auto& button = back.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(back, "Label"), "<", L::TitleSize + 10, L::Ink, true);
    L::AddText(L::Place(bar, "Title", {0.5f, 0.5f}, {700, 150}), title, L::TitleSize + 4, ink, true);
    // Adds the button to the view's list but attaches no click handler. The how-to-play builder
    // subscribes to the returned button, and the other screens store it in the view's backButton.
    view.tappableButtons.emplace_back(&button);
    return button;
}

// A scroll view below the header; its content (pivot at the top) is returned.
GameObject& ScrollArea(GameObject& content, Engine::ScrollRect*& scroll, float contentHeight) {
    GameObject& viewport = L::Fill(content, "Scroll");
    // The insets run left, bottom, right, top: 40 stays free at the bottom and 290 at the top,
    // which clears the header that ends at 260.
    viewport.GetRectTransform()->Stretch(0, 40, 0, 290);
    // A fully transparent image still receives touches, so a drag that starts in a gap between the
    // cells scrolls the list too.
    L::AddImage(viewport, nullptr, Engine::Color(1, 1, 1, 0));
    // Cuts off the cells that are scrolled past the edges, so they do not show behind the header.
    viewport.AddComponent<Engine::RectMask>();
    // Written to the caller's pointer. Both reading screens pass view.scrollRect, so the view has
    // its scroll rect as soon as this function returns.
    scroll = &viewport.AddComponent<Engine::ScrollRect>();
    scroll->SetHorizontal(false);
    scroll->SetVertical(true);
    GameObject& inner = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    // The anchors span the full width of the viewport but sit on its top edge only. A size delta
    // of 0 in x therefore means "as wide as the viewport", while the y value is the real height:
    // 1740 gives content 1740 high. With the pivot at the top, position 0 shows the start of the
    // list and extra height grows downward.
    inner.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    inner.GetRectTransform()->SetPivot({0.5f, 1});
    inner.GetRectTransform()->SetAnchoredPosition({0, 0});
    inner.GetRectTransform()->SetSizeDelta({0, contentHeight});
    scroll->SetViewport(viewport.GetRectTransform());
    scroll->SetContent(inner.GetRectTransform());
    return inner;
}

// The view's pointers are filled step by step, and the subscriptions stand at the end because they
// use the back button and the scroll rect made earlier.
void BuildHowToPlay(Engine::Scene& scene, float depth) {
    GameObject& object = scene.CreateRoot(SettingsScreens::HowToPlayViewName);
    // The scaffold is local to this function. The handlers below capture the view and not the
    // scaffold, which is gone by the time they run.
    Delivery::Views::ViewScaffold<Delivery::Views::HowToPlayView> scaffold(object, L::StoryboardConfiguration(),
                                                                          depth);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, Engine::Color::FromBytes(0x3B, 0x2E, 0x9E));
    auto& back = Header(view, content, "HOW TO PLAY");

    struct Step {
        Engine::HandShape shape;
        const char* title;
        const char* text;
    };
    const Step steps[] = {
        {Engine::HandShape::Rock, "Join the live show", "A contest opens its lobby a few minutes before it starts. Tap "
                                                        "JOIN on the dashboard to take your seat."},
        {Engine::HandShape::Paper, "Pick your hand", "Each round you face one opponent. Choose rock, paper or "
                                                     "scissors before the timer runs out."},
        {Engine::HandShape::Scissors, "Win the round", "Rock beats scissors, scissors beat paper, paper beats rock. A "
                                                       "draw is played again."},
        {Engine::HandShape::Rock, "Stay in the game", "Lose a round and you are out, unless you use an extra life to "
                                                      "play on."},
        {Engine::HandShape::Paper, "Take the prize", "The last players standing share the prize of the show."},
    };
    constexpr float CellHeight = 300;
    constexpr float Gap = 40;
    // One gap above each cell and one below the last: with five steps (300 + 40) * 5 + 40 = 1740.
    // The height follows the array, so a new step needs no other change here.
    GameObject& list = ScrollArea(content, view.scrollRect, (CellHeight + Gap) * float(std::size(steps)) + Gap);
    // The distance of the next cell from the top of the list. The five cells start at 40, 380,
    // 720, 1060 and 1400, and the last ends at 1700, one gap above the end of the content.
    float top = Gap;
    for (const Step& step : steps) {
        GameObject& cell = L::Place(list, "Cell", {0.5f, 1}, {Width, CellHeight}, {0, -top});
        cell.AddComponent<Engine::CanvasGroup>();
        L::AddImage(cell, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
        // The hand takes 30 to 230 from the left edge of the cell. The texts start at 260 and are
        // 650 wide, which leaves 30 at the right of the 940 wide cell.
        GameObject& hand = L::Place(cell, "Hand", {0, 0.5f}, {200, 200}, {30, 0});
        L::AddImage(hand, Engine::GeneratedArt::Hand(step.shape, 0)).SetRaycastTarget(false);
        L::AddText(L::Place(cell, "Title", {0, 1}, {650, 90}, {260, -20}), step.title, L::BodySize + 4, L::Ink,
                   true, Engine::TextAnchor::MiddleLeft);
        auto& text = L::AddText(L::Place(cell, "Text", {0, 0}, {650, 170}, {260, 15}), step.text,
                                L::BodySize - 8, L::Muted, false, Engine::TextAnchor::UpperLeft);
        // The sentences are longer than one line of 650 units and have to break inside the cell.
        text.SetWrap(true);
        // Pushed from top to bottom, so the index in the list equals the index of the step.
        view.appearingCells.push_back(&cell.AddComponent<Delivery::UICellAppearing>());
        top += CellHeight + Gap;
    }
    view.segueToSettings = &BackSegue(object);
    // The handler holds a reference to the view, so it goes through the view's guard, which ties
    // it to the view's life.
    back.OnClick().Subscribe(view.Life().Guard([&view](Engine::Unit) { view.Bn_Back(); }));
    // Needs the scroll rect that ScrollArea stored in the view. The view receives the scroll
    // position on every change.
    view.scrollRect->OnValueChanged().Subscribe(view.Life().Guard([&view](Engine::Vector2 p) { view.OnScroll(p); }));
}

// Built like the how-to-play screen, but on a light backdrop and without subscriptions: the back
// button, the segue and the scroll rect are handed to the view as pointers.
void BuildRules(Engine::Scene& scene, float depth) {
    GameObject& object = scene.CreateRoot(SettingsScreens::RulesViewName);
    Delivery::Views::ViewScaffold<Delivery::Views::RulesView> scaffold(object, L::StoryboardConfiguration(), depth);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, L::Paper);
    view.backButton = &Header(view, content, "RULES", L::Ink);
    // Header paints the circle in the same paper colour as this backdrop, where it could not be
    // seen, so it is tinted here. This relies on Header putting the image on the same object as
    // the button.
    view.backButton->GetComponent<Engine::Image>()->SetColor(Engine::Color::FromBytes(0xE4, 0xE2, 0xF2));

    const std::pair<const char*, const char*> sections[] = {
        {"Taking part", "Korvane contests are free to enter. One account per person; players must be 18 or older "
                        "and live where the contest is offered."},
        {"The rounds", "Each round pairs you with one opponent. Both pick a hand before the timer ends; a player who "
                       "picks nothing loses the round. Draws are replayed."},
        {"Extra lives", "An extra life keeps you in after a lost round. It can be used once per contest, before the "
                        "deciding rounds."},
        {"Prizes", "The prize of each contest is shown on its card. Winners are contacted in the app and must claim "
                   "within 14 days."},
        {"Fair play", "Bots, scripts and several accounts are not allowed. Accounts that break the rules lose their "
                      "prizes."},
    };
    constexpr float SectionHeight = 330;
    // Five sections give 330 * 5 + 40 = 1690. They start at 20, 350, 680, 1010 and 1340, and the
    // last one ends at 1650, which leaves 40 below it.
    GameObject& list = ScrollArea(content, view.scrollRect, SectionHeight * float(std::size(sections)) + 40);
    float top = 20;
    for (const auto& [title, text] : sections) {
        // Each section is 20 shorter than the step between sections, and that is the gap to the
        // next one.
        GameObject& group = L::Place(list, "Section", {0.5f, 1}, {Width, SectionHeight - 20}, {0, -top});
        L::AddText(L::Place(group, "Title", {0.5f, 1}, {Width, 80}, {0, -40}), title, L::BodySize + 4, L::Ink, true,
                   Engine::TextAnchor::MiddleLeft);
        auto& body = L::AddText(L::Place(group, "Text", {0.5f, 1}, {Width, 200}, {0, -120}), text,
                                L::BodySize - 6, L::Muted, false, Engine::TextAnchor::UpperLeft);
        body.SetWrap(true);
        // The sections' rects are collected in reading order, one for each entry of the array.
        view.viewLayoutGroups.push_back(group.GetRectTransform());
        top += SectionHeight;
    }
    view.segueToSettingsView = &BackSegue(object);
}
// The same colour as the how-to-play backdrop, so change both together if the screens are to keep
// matching.
constexpr Engine::Color FormBackdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);

// Field edits reach the form while it lives.
template <class View>
void OnEdit(View& view, Delivery::UISelectableInputField& field, void (View::*handler)(const std::string&)) {
    // The member pointer is copied into the lambda, while the view is held by reference. The
    // handler must belong to the view's own type, since both arguments share one template
    // parameter.
    field.OnValueChanged().Subscribe(view.Life().Guard([&view, handler](const std::string& text) {
        (view.*handler)(text);
    }));
}

// The common start of the three forms. View appears only in the return type, so callers must name
// it, as in FormScreen<ChangeEmailView>. It needs backButton, segueToSettingsView, tappableButtons
// and animatedElements. Callers start with a null body and may use it only after this call, which
// points it at the empty form area.
template <class View>
View& FormScreen(Engine::Scene& scene, const char* name, float depth, const std::string& title, GameObject*& body) {
    GameObject& object = scene.CreateRoot(name);
    Delivery::Views::ViewScaffold<View> scaffold(object, L::StoryboardConfiguration(), depth);
    View& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, FormBackdrop);
    view.backButton = &Header(view, content, title);
    view.segueToSettingsView = &BackSegue(object);
    // Starts 40 below the end of the header and is 1300 high, so it ends at 1600 of the 1920
    // reference. Positions in the forms count from the top of this area.
    body = &AnimatedPart(view, content, "Form", {0.5f, 1}, {1080, 1300}, {0, -300});
    return view;
}

void BuildChangeEmail(Engine::Scene& scene, float depth) {
    GameObject* body = nullptr;
    auto& view = FormScreen<Delivery::Views::ChangeEmailView>(scene, SettingsScreens::ChangeEmailViewName, depth,
                                                              "CHANGE E-MAIL", body);
    view.currentEmailInput =
        &SettingsParts::Field(*body, "CurrentEmail", 40, "Current e-mail", "you@example.com", &view.uiTickCurrent);
    // The first field covers 40 to 270 and this one 300 to 530, which leaves 90 before the save
    // button at 620. Both fields ask for a tick, and its pointer goes straight into the view.
    view.newEmailInput = &SettingsParts::Field(*body, "NewEmail", 300, "New e-mail", "new@example.com", &view.uiTickNew);
    // Reads the fields back from the view, so it has to come after both pointers are assigned.
    for (auto* field : {view.currentEmailInput, view.newEmailInput}) {
        field->SetContentType(Engine::InputField::ContentType::EmailAddress);
    }
    view.saveChangesButton = &SettingsParts::SaveButton(*body, 620, "SAVE", view.spinner);
    // Joins the back button that Header has already put in this list.
    view.tappableButtons.emplace_back(view.saveChangesButton);
    OnEdit(view, *view.currentEmailInput, &Delivery::Views::ChangeEmailView::OnCurrentEmailEdit);
    OnEdit(view, *view.newEmailInput, &Delivery::Views::ChangeEmailView::OnNewEmailEdit);
}

void BuildChangePassword(Engine::Scene& scene, float depth) {
    GameObject* body = nullptr;
    auto& view = FormScreen<Delivery::Views::ChangePasswordView>(scene, SettingsScreens::ChangePasswordViewName, depth,
                                                                 "CHANGE PASSWORD", body);
    // The three fields follow each other in steps of 260, which is 230 for the field and 30 for
    // the gap. The last one ends at 790, and the save button takes 880 to 1040. No tick pointer is
    // passed, so these fields have no marks.
    view.currentPasswordInput = &SettingsParts::Field(*body, "CurrentPassword", 40, "Current password", "Password");
    view.newPasswordInput = &SettingsParts::Field(*body, "NewPassword", 300, "New password", "6 characters or more");
    view.confirmPasswordInput = &SettingsParts::Field(*body, "ConfirmPassword", 560, "Repeat new password",
                                                      "The same again");
    // Dots from the first frame, before the view sets them too.
    for (auto* field : {view.currentPasswordInput, view.newPasswordInput, view.confirmPasswordInput}) {
        field->SetContentType(Engine::InputField::ContentType::Password);
    }
    view.saveChangesButton = &SettingsParts::SaveButton(*body, 880, "SAVE", view.spinner);
    view.tappableButtons.emplace_back(view.saveChangesButton);
    // Each field gets its own handler. They can be connected only now, because the calls
    // dereference the pointers stored in the view above.
    OnEdit(view, *view.currentPasswordInput, &Delivery::Views::ChangePasswordView::OnCurrentPasswordEdit);
    OnEdit(view, *view.newPasswordInput, &Delivery::Views::ChangePasswordView::OnNewPasswordEdit);
    OnEdit(view, *view.confirmPasswordInput, &Delivery::Views::ChangePasswordView::OnConfirmPasswordEdit);
}

void BuildChangeHand(Engine::Scene& scene, float depth) {
    GameObject* body = nullptr;
    auto& view = FormScreen<Delivery::Views::ChangeHandTypeView>(scene, SettingsScreens::ChangeHandTypeViewName, depth,
                                                                 "HAND COLOUR", body);
    // From the top of the body, the preview covers 100 to 520, the colour row 600 to 760 and the
    // save button 900 to 1060.
    GameObject& preview = L::Place(*body, "PreviewHand", {0.5f, 1}, {420, 420}, {0, -100});
    auto& hand = L::AddImage(preview, Engine::GeneratedArt::Hand(Engine::HandShape::Rock, 0));
    hand.SetRaycastTarget(false);
    GameObject& row = L::Place(*body, "Colours", {0.5f, 1}, {960, 160}, {0, -600});
    // Added before the colour buttons, so it draws behind them. It is 160 across and they are 130,
    // so a rim of 15 shows around a button that it is centred on.
    GameObject& highlighter = L::Place(row, "Highlighter", {0.5f, 0.5f}, {160, 160});
    L::AddImage(highlighter, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle),
                Engine::Color::FromBytes(0xFF, 0xDC, 0x3E))
        .SetRaycastTarget(false);
    // This object draws nothing and only carries the selector, which is given the preview, the
    // highlighter, the sprites and the buttons below.
    GameObject& selectorObject = body->CreateChild("HandTypeSelector");
    auto& selector = selectorObject.AddComponent<Delivery::Settings::HandTypeSelector>();
    selector.hand = &hand;
    selector.highlighter = &highlighter.GetTransform();
    // Static because the selector keeps only a pointer to it, and an ordinary local would be gone
    // after this function. It is filled on the first call and shared by later ones. Entry i is the
    // hand in colour i.
    static const Entity::SpriteConfig hands = [] {
        Entity::SpriteConfig config;
        for (int colour = 0; colour < Engine::GeneratedArt::HandColours; ++colour) {
            config.colorPreviewHands.push_back(Engine::GeneratedArt::Hand(Engine::HandShape::Rock, colour));
        }
        return config;
    }();
    selector.spriteConfig = &hands;
    for (int colour = 0; colour < Engine::GeneratedArt::HandColours; ++colour) {
        // The 2.5 is the middle index of six colours, spaced 160 apart: they land at -400, -240,
        // -80, 80, 240 and 400 and fill the 960 wide row. Another number of colours needs another
        // middle, (count - 1) / 2.
        GameObject& button = L::Place(row, "Colour", {0.5f, 0.5f}, {130, 130}, {float(colour - 2.5f) * 160, 0});
        const Engine::Color32 skin = Engine::GeneratedArt::HandColour(colour);
        // Builds the tint from the red, green and blue bytes only; the alpha of the skin colour is
        // not carried over.
        auto& face = L::AddImage(button, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle),
                                 Engine::Color::FromBytes(skin.r, skin.g, skin.b));
        auto& tap = button.AddComponent<Delivery::UIButton>();
        tap.SetTargetGraphic(&face);
        // Pushed in colour order, so button i belongs to entry i of the sprite list above. Keep
        // both loops in the same order.
        selector.colorButtons.push_back(&tap);
    }
    view.handTypeSelector = &selector;
    view.saveChangesButton = &SettingsParts::SaveButton(*body, 900, "SAVE", view.spinner);
    view.tappableButtons.emplace_back(view.saveChangesButton);
}
}  // namespace

// All screens get the same camera depth. Every call creates new roots, so a second call on one
// scene would add another set with the same names.
void SettingsScreens::Build(Engine::Scene& scene, float cameraDepth) {
    BuildHowToPlay(scene, cameraDepth);
    BuildRules(scene, cameraDepth);
    BuildChangeEmail(scene, cameraDepth);
    BuildChangePassword(scene, cameraDepth);
    BuildChangeHand(scene, cameraDepth);
}

}  // namespace Korvane::Scenes
