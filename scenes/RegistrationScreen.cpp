/*
 * Assembles the registration screen as a tree of game objects and wires its controls into the
 * RegistrationView that drives them. Build makes the root and its scaffold, then adds the content
 * in painting order: the background, a centred column of five parts, and last the hand-colour
 * popup, which has to lie over them. The helpers create objects and components and store their
 * addresses in the view's fields; no input is handled here. Column parts go through AnimatedPart,
 * because that is what enters them in the view's list of fading elements.
 */
#include "scenes/RegistrationScreen.h"

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RawImage.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/decoration/UITick.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/PopupTile.h"
#include "home/delivery/RegistrationView.h"
#include "home/delivery/settings/HandTypeSelector.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using L = SceneLayout;
using Delivery::Views::RegistrationView;
using Engine::GameObject;
using Engine::PanelStyle;
using Engine::Vector2;

constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Valid = Engine::Color::FromBytes(0x3C, 0xBE, 0x6E);
constexpr Engine::Color Invalid = Engine::Color::FromBytes(0xDC, 0x46, 0x46);
// Place uses the anchor as the pivot too, so with this value a position is the offset of the
// part's middle from its parent's middle.
constexpr Vector2 Centre{0.5f, 0.5f};

// A part that fades in and out with the screen, in the order it was added.
GameObject& AnimatedPart(RegistrationView& view, GameObject& parent, const char* name, Vector2 size, Vector2 position) {
    GameObject& part = L::Place(parent, name, Centre, size, position);
    part.AddComponent<Engine::CanvasGroup>();
    // The order of the calls in Build is the order of this list: title, avatar, name, marketing,
    // register button. The background and the popup are left out of it, so they take no part in
    // this fade.
    view.animatedElements.emplace_back(&part.AddComponent<Delivery::Views::AnimatedViewFade>());
    return part;
}

// A round mark: green for a valid name, red for an invalid one.
Delivery::UITick& AddTick(GameObject& object) {
    auto& tick = object.AddComponent<Delivery::UITick>();
    // Both marks fill the same rectangle, with the cross created second, so they overlap
    // completely. Nothing is hidden here: which one shows is left to the UITick that receives
    // them.
    auto mark = [&object](const char* name, Engine::Color colour) -> Engine::Image& {
        auto& image = L::AddImage(L::Fill(object, name), Engine::GeneratedArt::Panel(PanelStyle::Circle), colour);
        image.SetRaycastTarget(false);
        return image;
    };
    tick.tick = &mark("Valid", Valid);
    tick.cross = &mark("Invalid", Invalid);
    return tick;
}

// The popup that slides up over the screen with the row of hand colours; its button confirms the colour.
void BuildColourPopup(RegistrationView& view, GameObject& content) {
    GameObject& popup = L::Fill(content, "HandColourPopup");
    auto& tile = popup.AddComponent<Delivery::PopupTile>();
    tile.canvasGroup = &popup.AddComponent<Engine::CanvasGroup>();
    L::AddImage(L::Fill(popup, "Dim"), nullptr, L::Dim);

    // The panel stands on the bottom edge, as wide as the 1080-unit reference canvas. From its top
    // the title takes 50 to 160 and the colour row 170 to 570; the button, 110 up from the bottom
    // and 160 tall, starts at 860 - 270 = 590, which leaves 20 units under the row. Changing one
    // height means checking the others.
    GameObject& panel = L::Place(popup, "Tile", {0.5f, 0}, {1080, 860});
    L::AddImage(panel, Engine::GeneratedArt::Panel(PanelStyle::Panel));
    tile.tileTransform = panel.GetRectTransform();
    L::AddText(L::Place(panel, "Title", {0.5f, 1}, {900, 110}, {0, -50}), "Pick your hand colour", L::TitleSize,
               L::Ink, true);

    GameObject& row = L::Place(panel, "Colours", {0.5f, 1}, {1000, 400}, {0, -170});
    auto& selector = row.AddComponent<Delivery::Settings::HandTypeSelector>();
    GameObject& preview = L::Place(row, "Preview", {0.5f, 1}, {230, 230});
    selector.hand = &L::AddImage(preview, Engine::GeneratedArt::HandPreview(0));
    selector.hand->SetRaycastTarget(false);
    // Centred like the buttons, so that the marker's place (a button's local position) centres it on one.
    GameObject& marker = L::Place(row, "Highlighter", Centre, {150, 150}, {0, -110});
    // At 150 units against a button's 120, the marker shows as a ring 15 units wide. It is created
    // before the buttons so that they paint over it.
    L::AddImage(marker, Engine::GeneratedArt::Panel(PanelStyle::Circle), Accent).SetRaycastTarget(false);
    selector.highlighter = &marker.GetTransform();
    for (int colour = 0; colour < Engine::GeneratedArt::HandColours; ++colour) {
        // Buttons are 160 units apart starting from -400: colour 0 is at x = -400 and colour 3 at
        // 3 * 160 - 400 = 80. With a width of 120 that leaves 40 between neighbours. The row is
        // 1000 wide, so more colours need a smaller step or a new start.
        GameObject& button = L::Place(row, "Colour", Centre, {120, 120}, {float(colour) * 160 - 400, -110});
        const Engine::Color32 skin = Engine::GeneratedArt::HandColour(colour);
        auto& image = L::AddImage(button, Engine::GeneratedArt::Panel(PanelStyle::Circle),
                                  Engine::Color::FromBytes(skin.r, skin.g, skin.b));
        auto& press = button.AddComponent<Engine::Button>();
        press.SetTargetGraphic(&image);
        // Pushed in loop order, so a button's index in this list is also its colour number in
        // GeneratedArt. Keep the two in step when reordering.
        selector.colorButtons.push_back(&press);
    }
    view.handTypeSelector = &selector;

    GameObject& close = L::Place(panel, "ConfirmButton", {0.5f, 0}, {760, 160}, {0, 110});
    auto& closeImage = L::AddImage(close, Engine::GeneratedArt::Panel(PanelStyle::ButtonPrimary));
    auto& closeButton = close.AddComponent<Delivery::UIButton>();
    closeButton.SetTargetGraphic(&closeImage);
    L::AddText(L::Fill(close, "Label", 12), "LET'S PLAY", L::ButtonSize, L::Paper, true);
    // The popup's own close button: it slides the popup away and registers with the colour chosen.
    tile.closeButton = &closeButton;
    view.closeHandPopupButton = &closeButton;
    view.popupTile = &tile;
}
}  // namespace

RegistrationView& RegistrationScreen::Build(Engine::Scene& scene, const char* scenePath, float cameraDepth) {
    GameObject& object = scene.CreateRoot(ViewName);
    // The scaffold is a local that ends with this function; the view and the content object it
    // hands out belong to the scene's tree and stay in use after it.
    Delivery::Views::ViewScaffold<RegistrationView> scaffold(object, L::StoryboardConfiguration(), cameraDepth);
    RegistrationView& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, L::Paper);

    // One column around the centre, about 1000 units tall, to fit the shortest canvas as well as the phone's.
    GameObject& title = AnimatedPart(view, content, "Title", {940, 120}, {0, 440});
    L::AddText(title, "Create your player", L::TitleSize + 12, L::Ink, true);

    GameObject& avatar = AnimatedPart(view, content, "Avatar", {260, 260}, {0, 230});
    GameObject& avatarFace = L::Fill(avatar, "Picture");
    view.avatarImage = &avatarFace.AddComponent<Engine::RawImage>();
    view.avatarImage->SetRaycastTarget(false);

    GameObject& name = AnimatedPart(view, content, "Name", {1000, 140}, {0, 20});
    L::AddText(L::Place(name, "Caption", {0.5f, 1}, {760, 50}, {-40, 50}), "Display name", L::BodySize - 8, L::Muted,
               false, Engine::TextAnchor::MiddleLeft);
    // The field spans x = -420 to 340 and the tick, 76 wide around 400, spans 362 to 438. Both are
    // shifted within the 1000-unit row to make room for each other, so widening the field means
    // moving the tick.
    GameObject& field = L::Place(name, "Field", Centre, {760, 120}, {-40, 0});
    auto& fieldFace = L::AddImage(field, Engine::GeneratedArt::Panel(PanelStyle::Field));
    auto& input = field.AddComponent<Delivery::UISelectableInputField>();
    input.SetTargetGraphic(&fieldFace);
    input.off = Engine::GeneratedArt::Panel(PanelStyle::Field);
    input.on = Engine::GeneratedArt::Panel(PanelStyle::ButtonLight);
    input.SetContentType(Engine::InputField::ContentType::Name);
    input.SetCharacterLimit(20);
    GameObject& typed = L::Fill(field, "Text");
    // Replaces the zero margins from Fill with 30 units at the left and right. The placeholder
    // below uses the same values, so typed text begins exactly where the hint stood.
    typed.GetRectTransform()->Stretch(30, 0, 30, 0);
    input.SetTextComponent(&L::AddText(typed, "", L::BodySize, L::Ink, false, Engine::TextAnchor::MiddleLeft));
    GameObject& hint = L::Fill(field, "Placeholder");
    hint.GetRectTransform()->Stretch(30, 0, 30, 0);
    input.SetPlaceholder(&L::AddText(hint, "At least 3 letters", L::BodySize, L::Muted.WithAlpha(0.6f), false,
                                     Engine::TextAnchor::MiddleLeft));
    view.usernameInput = &input;
    view.uiTickUsername = &AddTick(L::Place(name, "Tick", Centre, {76, 76}, {400, 0}));

    GameObject& consent = AnimatedPart(view, content, "Marketing", {1000, 120}, {0, -170});
    GameObject& box = L::Place(consent, "Switch", Centre, {96, 96}, {-380, 0});
    auto& boxImage = L::AddImage(box, Engine::GeneratedArt::Panel(PanelStyle::Field));
    auto& toggle = box.AddComponent<Delivery::UIButton>();
    toggle.SetTargetGraphic(&boxImage);
    GameObject& tick = L::Fill(box, "Tick", 14);
    L::AddImage(tick, Engine::GeneratedArt::Panel(PanelStyle::Circle), Valid).SetRaycastTarget(false);
    L::AddText(L::Fill(tick, "Glyph"), "\u2713", 48, L::Paper, true);
    view.toggleMarketingButton = &toggle;
    // The view gets the transform of the whole tick, not its image, so the glyph underneath it
    // follows whatever is done to the circle.
    view.toggleImage = &tick.GetTransform();
    auto& consentText = L::AddText(L::Place(consent, "Label", Centre, {700, 120}, {70, 0}),
                                   "Send me news and offers", L::BodySize - 4, L::Ink, false,
                                   Engine::TextAnchor::MiddleLeft);
    consentText.SetWrap(true);

    GameObject& create = AnimatedPart(view, content, "RegisterButton", {760, 160}, {0, -390});
    auto& createImage = L::AddImage(create, Engine::GeneratedArt::Panel(PanelStyle::ButtonPrimary));
    auto& createButton = create.AddComponent<Delivery::UIButtonState>();
    createButton.SetTargetGraphic(&createImage);
    createButton.targetText = &L::AddText(L::Fill(create, "Label", 12), "CREATE PLAYER", L::ButtonSize, L::Paper, true);
    createButton.onColor = L::Paper;
    // The label is full white when on and half transparent when off; the button's face keeps its
    // own colour.
    createButton.offColor = L::Paper.WithAlpha(0.5f);
    // Locked until the name is long enough.
    createButton.SetInteractable(false);
    view.registerButton = &createButton;
    GameObject& spinner = L::Place(create, "Spinner", Centre, {100, 100});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(PanelStyle::Circle), Accent).SetRaycastTarget(false);
    view.spinner = &spinner.AddComponent<Delivery::UISpinner>();
    // This copies the two pointers, so it has to come after both fields have been assigned. The
    // popup's confirm button is not in the list.
    view.tappableButtons = {view.registerButton, view.toggleMarketingButton};

    // Called after the column is complete, because later children paint over earlier ones and the
    // popup must cover the whole screen.
    BuildColourPopup(view, content);

    auto& segue = object.AddComponent<Delivery::Views::UISegue>();
    // The target is found by this string, which has to equal PushNotificationsScreen::ViewName.
    // The two constants are written separately, so rename them together.
    segue.TargetViewId = PushViewName;
    segue.TargetViewScene = {scenePath};
    segue.transitionType = Delivery::Views::TransitionType::swap;
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    view.segueToPushNotifications = &segue;
    return view;
}

}  // namespace Korvane::Scenes
