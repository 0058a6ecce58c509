/*
 * Builds the screen that asks whether to turn on push notifications, and returns its view with
 * both buttons and the way to the dashboard filled in. Every visible block except the background
 * goes through one helper that makes it fade with the screen. The button handlers are not attached
 * here; the view only receives the pointers.
 */
#include "scenes/PushNotificationsScreen.h"

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "scenes/SceneLayout.h"
#include "telemetry/delivery/PushNotificationsView.h"

namespace Korvane::Scenes {

namespace {
using L = SceneLayout;
using Delivery::Views::PushNotificationsView;

// A part that fades in and out with the screen, in the order it was added.
Engine::GameObject& AnimatedPart(PushNotificationsView& view, Engine::GameObject& parent, const char* name,
                                 Engine::Vector2 anchor, Engine::Vector2 size, Engine::Vector2 position) {
    // The canvas group gives the part and its children one common alpha, so a panel and its label
    // fade together.
    Engine::GameObject& part = L::Place(parent, name, anchor, size, position);
    part.AddComponent<Engine::CanvasGroup>();
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// The image has to exist before the button, which takes it as its target graphic. The label is a
// child with a margin of 12, so the panel stays visible around the text.
Engine::Button& AddButton(Engine::GameObject& object, Engine::PanelStyle style, const char* text, Engine::Color ink) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Label", 12), text, L::ButtonSize, ink, true);
    return button;
}
}  // namespace

PushNotificationsView& PushNotificationsScreen::Build(Engine::Scene& scene, float cameraDepth) {
    Engine::GameObject& object = scene.CreateRoot(ViewName);
    Delivery::Views::ViewScaffold<PushNotificationsView> scaffold(object, L::StoryboardConfiguration(), cameraDepth);
    PushNotificationsView& view = scaffold.GetView();
    Engine::GameObject& content = scaffold.Content();
    // With no sprite the image is a plain colour fill. It is not an animated part, so it stays out
    // of the list of fading elements.
    L::AddImage(L::Fill(content, "Background"), nullptr, L::Paper);

    // One column around the screen's centre, 1000 units tall, so that it fits the shortest canvas (a wide
    // window) as well as the phone's.
    const Engine::Vector2 centre{0.5f, 0.5f};
    // The bell's top edge is at 400 + 140 = 540 and the last button's bottom edge at -380 - 70 =
    // -450, so the column takes 990 units. Moving either outwards uses up the remaining 10.
    Engine::GameObject& bell = AnimatedPart(view, content, "Bell", centre, {280, 280}, {0, 400});
    L::AddImage(bell, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), L::Muted.WithAlpha(0.25f));
    L::AddText(L::Fill(bell, "Icon", 40), "!", 160, L::Ink, true);

    Engine::GameObject& title = AnimatedPart(view, content, "Title", centre, {940, 140}, {0, 185});
    L::AddText(title, "Don't miss a game!", L::TitleSize + 12, L::Ink, true);
    Engine::GameObject& message = AnimatedPart(view, content, "Message", centre, {900, 180}, {0, 30});
    L::AddText(message, "Hear when a contest opens or you win a prize.", L::BodySize + 4, L::Muted);

    Engine::GameObject& accept = AnimatedPart(view, content, "TurnOnButton", centre, {760, 160}, {0, -200});
    view.acceptButton = &AddButton(accept, Engine::PanelStyle::ButtonPrimary, "Turn on", L::Paper);
    Engine::GameObject& notNow = AnimatedPart(view, content, "NotNowButton", centre, {760, 140}, {0, -380});
    view.notNowButton = &AddButton(notNow, Engine::PanelStyle::ButtonLight, "Not now", L::Ink);
    // Holds the same two pointers as the members above, so a button that is replaced or added must
    // be updated here too.
    view.tappableButtons = {view.acceptButton, view.notNowButton};

    // The segue sits on the view's root object and names its target by view id alone, with no
    // scene path, so that id must match the dashboard view's name.
    auto& segue = object.AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = DashboardViewName;
    segue.transitionType = Delivery::Views::TransitionType::swap;
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    view.segueToDashboardView = &segue;
    return view;
}

}  // namespace Korvane::Scenes
