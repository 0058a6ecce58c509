/*
 * Builds two pages as separate roots of the given scene and hands back pointers to their views.
 * Both builders take the same path: create the root, wrap it in a scaffold that supplies the view
 * and its content object, lay out the shared page, then add one button and a segue to the
 * dashboard. The view ties it together: the helpers append the fading parts to its list, and the
 * builders store the button and segue in its fields.
 */
#include "scenes/ExtraLivesScreens.h"

#include "contest/delivery/ExtraLivesView.h"
#include "contest/delivery/PromoteExtraLivesView.h"
#include "engine/media/GeneratedArt.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Vector2 Centre{0.5f, 0.5f};
// A light page, so that the white buttons stand out from it.
constexpr Engine::Color Page = Engine::Color::FromBytes(0xEC, 0xEA, 0xFA);

// Gives the new part its own CanvasGroup and fade, then appends the fade to the view's
// animatedElements, so the list follows the order of the calls. A part made with L::Place or
// L::Fill alone is not in that list.
GameObject& AnimatedPart(Delivery::Views::AnimatedView& view, GameObject& parent, const char* name, Vector2 size,
                         Vector2 position) {
    GameObject& part = L::Place(parent, name, Centre, size, position);
    part.AddComponent<Engine::CanvasGroup>();
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// The panel image is made first because the button takes it as its target graphic. The label sits
// in a child of its own, filling the button with an inset of 12.
Engine::Button& AddButton(GameObject& object, Engine::PanelStyle style, const char* text, Engine::Color ink) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Label", 12), text, L::ButtonSize, ink, true);
    return button;
}

// The segue lives on a child of the view's root, so it belongs to the scene and the caller may
// keep its address.
Delivery::Views::UISegue& AddSegue(GameObject& view) {
    auto& segue = view.CreateChild("SegueToDashboard").AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = ExtraLivesScreens::DashboardViewName;
    segue.TargetViewScene = {ExtraLivesScreens::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// The shared look: a light page with a heart, a title and a message.
void AddPage(Delivery::Views::AnimatedView& view, GameObject& content, const char* title, const char* message) {
    // A plain colour without a sprite. It is placed outside AnimatedPart, so it has no fade of its
    // own.
    L::AddImage(L::Fill(content, "Background"), nullptr, Page);
    // Positions count from the middle of the content, upwards. The heart covers 270 to 570 and the
    // title 110 to 250, which leaves 20 units between them.
    GameObject& heart = AnimatedPart(view, content, "Heart", {300, 300}, {0, 420});
    L::AddImage(heart, Engine::GeneratedArt::ExtraHeartIcon()).SetRaycastTarget(false);
    GameObject& titlePart = AnimatedPart(view, content, "Title", {940, 140}, {0, 180});
    L::AddText(titlePart, title, L::TitleSize + 16, L::Ink, true);
    GameObject& messagePart = AnimatedPart(view, content, "Message", {900, 260}, {0, -20});
    L::AddText(messagePart, message, L::BodySize + 2, L::Muted).SetWrap(true);
}

Delivery::Game::ExtraLivesView& BuildExtraLives(Engine::Scene& scene, float cameraDepth) {
    GameObject& object = scene.CreateRoot(ExtraLivesScreens::ExtraLivesViewName);
    // The scaffold is a local, yet the view is returned by reference, so the view has to belong to
    // the root object and not to the scaffold.
    Delivery::Views::ViewScaffold<Delivery::Game::ExtraLivesView> scaffold(object, L::StoryboardConfiguration(),
                                                                           cameraDepth);
    auto& view = scaffold.GetView();
    AddPage(view, scaffold.Content(), "Extra lives",
            "An extra life keeps you in the game when you lose a battle that would knock you out. Use it within "
            "five seconds when it is offered.");
    GameObject& back = AnimatedPart(view, scaffold.Content(), "BackButton", {700, 150}, {0, -340});
    view.backButton = &AddButton(back, Engine::PanelStyle::ButtonPrimary, "BACK", L::Paper);
    // Filled after backButton is set, since the list copies the pointer's value at this moment.
    view.tappableButtons = {view.backButton};
    view.segueToDashboardView = &AddSegue(object);
    return view;
}

Delivery::Game::PromoteExtraLivesView& BuildPromote(Engine::Scene& scene, float cameraDepth) {
    GameObject& object = scene.CreateRoot(ExtraLivesScreens::PromoteViewName);
    Delivery::Views::ViewScaffold<Delivery::Game::PromoteExtraLivesView> scaffold(
        object, L::StoryboardConfiguration(), cameraDepth);
    auto& view = scaffold.GetView();
    AddPage(view, scaffold.Content(), "Get extra lives!",
            "Add a friend's code, or share yours: every friend who joins earns you an extra life.");
    GameObject& notNow = AnimatedPart(view, scaffold.Content(), "NotNowButton", {700, 150}, {0, -340});
    view.notNowButton = &AddButton(notNow, Engine::PanelStyle::ButtonLight, "NOT NOW", L::Ink);
    view.tappableButtons = {view.notNowButton};
    view.segueToDash = &AddSegue(object);
    return view;
}

}  // namespace

// A second call on the same scene would create a second pair of roots.
ExtraLivesScreens::Parts ExtraLivesScreens::Build(Engine::Scene& scene, float cameraDepth) {
    Parts parts;
    parts.extraLives = &BuildExtraLives(scene, cameraDepth);
    parts.promote = &BuildPromote(scene, cameraDepth);
    return parts;
}

}  // namespace Korvane::Scenes
