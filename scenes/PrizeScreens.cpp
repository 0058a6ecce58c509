/*
 * Builds the object trees of two full-screen views in code and hands each view pointers to the
 * parts it drives later. A scaffold makes the view and its content rectangle; the helpers then add
 * labels, buttons, fields and ticks below it, and the results go into the view's members. Blocks
 * passed through Part also join the view's list of fading elements, in the order they are built.
 * Texts that depend on the prize start empty, so the view has to fill them. Both screens finish by
 * storing a segue to the dashboard.
 */
#include "scenes/PrizeScreens.h"

#include <string>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "frame/entity/CopyTags.h"
#include "home/delivery/ClaimWinningsView.h"
#include "home/delivery/PrizeWonView.h"
#include "scenes/DashboardScene.h"
#include "scenes/DashboardScreen.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Good = Engine::Color::FromBytes(60, 190, 110);
constexpr Engine::Color Bad = Engine::Color::FromBytes(0xE8, 0x3A, 0x5C);

// The segue sits on a child object of its own. Its target is given as both a view id and a scene
// path, so the two must go on agreeing: the id has to name a view of that scene.
Delivery::Views::UISegue& ToDashboard(GameObject& view) {
    auto& segue = view.CreateChild("SegueToDashboard").AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = DashboardScreen::ViewName;
    segue.TargetViewScene = {DashboardScene::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// Makes an object fade as one block: the canvas group applies a single alpha to everything beneath
// it, and the fade component joins animatedElements. Call order is list order. The same object is
// returned, so the call can wrap L::Place. Use it once per object, since each call adds another
// pair of components and another list entry.
template <class View>
GameObject& Part(View& view, GameObject& object) {
    object.AddComponent<Engine::CanvasGroup>();
    view.animatedElements.emplace_back(&object.AddComponent<Delivery::Views::AnimatedViewFade>());
    return object;
}

// Wrapping is switched on so that long text breaks within the given size instead of running past
// its width.
Engine::Text& Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position,
                    const std::string& text, float fontSize, Engine::Color colour, bool bold = false) {
    auto& label = L::AddText(L::Place(parent, name, anchor, size, position), text, fontSize, colour, bold);
    label.SetWrap(true);
    return label;
}

// The panel image is added first because the button needs it as its target graphic. B selects the
// button class, which lets the claim button be a UIButtonState. The caption is a child that fills
// the object with a margin of 8; its address is passed back only when the caller gives a pointer
// for it.
template <class B = Delivery::UIButton>
B& AddButton(GameObject& object, Engine::PanelStyle style, const std::string& text, Engine::Color ink,
             Engine::Text** label = nullptr) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<B>();
    button.SetTargetGraphic(&image);
    auto& labelText = L::AddText(L::Fill(object, "Label", 8), text, L::ButtonSize, ink, true);
    if (label) *label = &labelText;
    return button;
}

// A text field with its placeholder; the field's own label shows what is typed.
Delivery::UISelectableInputField& AddField(GameObject& parent, const char* name, Vector2 position,
                                           Engine::InputField::ContentType type, Engine::Text** placeholder) {
    // The size is fixed at 900 x 110 and callers choose only the offset from the parent's centre,
    // so two fields need offsets at least 110 apart to stay clear of each other.
    GameObject& object = L::Place(parent, name, {0.5f, 0.5f}, {900, 110}, position);
    auto& face = L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::Field));
    auto& field = object.AddComponent<Delivery::UISelectableInputField>();
    field.SetTargetGraphic(&face);
    field.off = Engine::GeneratedArt::Panel(Engine::PanelStyle::Field);
    field.on = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight);
    field.SetContentType(type);
    // Hint and typed text share the same margin, size and alignment, so typing starts where the
    // hint stood. The hint is created empty, and its wording is set through the pointer handed
    // back.
    auto& hint = L::AddText(L::Fill(object, "Placeholder", 30), "", 40, L::Muted, false, Engine::TextAnchor::MiddleLeft);
    field.SetPlaceholder(&hint);
    if (placeholder) *placeholder = &hint;
    auto& text = L::AddText(L::Fill(object, "Text", 30), "", 40, L::Ink, false, Engine::TextAnchor::MiddleLeft);
    field.SetTextComponent(&text);
    return field;
}

// The mark starts hidden, so whoever uses it must activate the object. It ignores raycasts, which
// lets a tap on it reach the field underneath.
GameObject& Tick(GameObject& parent, const char* name, Vector2 position, Engine::Color colour) {
    GameObject& tick = L::Place(parent, name, {0.5f, 0.5f}, {50, 50}, position);
    L::AddImage(tick, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), colour).SetRaycastTarget(false);
    tick.SetActive(false);
    return tick;
}

// Three fading blocks are stacked around the screen's centre. The prize block, 420 tall around
// -100, ends at -310, and the buttons, 360 tall around -520, begin at -340, which leaves 30 units
// between them.
Delivery::Views::PrizeWonView& BuildPrizeWon(Engine::Scene& scene,
                                             const Delivery::Views::UIStoryboardConfigurationPtr& configuration) {
    Delivery::Views::ViewScaffold<Delivery::Views::PrizeWonView> scaffold(
        scene.CreateRoot(PrizeScreens::PrizeWonName), configuration, 2);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    const Vector2 centre{0.5f, 0.5f};
    GameObject& top = Part(view, L::Place(content, "Top", centre, {1000, 640}, {0, 450}));
    L::AddText(L::Place(top, "Title", {0.5f, 1}, {1000, 130}, {0, -10}), "YOU WON!", 110, Accent, true);
    GameObject& avatarObject = L::Place(top, "Avatar", centre, {300, 300}, {0, -20});
    // Created before the picture, the frame is drawn behind it. The inset of -10 makes it 320
    // across against the picture's 300, which leaves a rim of 10 units.
    L::AddImage(L::Fill(avatarObject, "Frame", -10), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent)
        .SetRaycastTarget(false);
    view.avatar = &L::Fill(avatarObject, "Picture").AddComponent<Engine::RawImage>();
    view.avatar->SetTexture(Engine::GeneratedArt::Avatar(1));
    Label(top, "Caption", {0.5f, 0}, {1000, 70}, {0, 40}, "THIS WEEK'S PRIZE", 44, L::Paper, true);

    GameObject& middle = Part(view, L::Place(content, "Prize", centre, {1000, 420}, {0, -100}));
    // The view keeps its prize texts in a list, and this layout supplies one entry.
    view.prize.push_back(&Label(middle, "PrizeName", {0.5f, 1}, {960, 200}, {0, -10}, "", 80, L::Paper, true));
    view.victoriesStat = &Label(middle, "Victories", {0.5f, 0}, {400, 130}, {0, 80}, "0", 110, Accent, true);
    Label(middle, "VictoriesCaption", {0.5f, 0}, {600, 60}, {0, 20}, "VICTORIES THIS WEEK", 38, L::Paper);

    GameObject& buttons = Part(view, L::Place(content, "Buttons", centre, {1000, 360}, {0, -520}));
    GameObject& shareObject = L::Place(buttons, "Share", {0.5f, 1}, {700, 140}, {0, -10});
    AddButton(shareObject, Engine::PanelStyle::ButtonLight, "SHARE", L::Ink);
    view.share = &shareObject.AddComponent<Delivery::ShareNatively>();
    GameObject& continueObject = L::Place(buttons, "Continue", {0.5f, 0}, {700, 140}, {0, 10});
    auto& next = AddButton(continueObject, Engine::PanelStyle::ButtonPrimary, "CONTINUE", L::Paper);
    // The lambda holds the view by reference, so it is wrapped in the view's own Life guard, which
    // ties the callback to the view's lifetime.
    next.OnClick().Subscribe(view.Life().Guard([&view](const Engine::Unit&) { view.BnContinue(); }));
    // The link is read once, from a default-made CopyTags, while the screen is being built.
    view.downloadPageUrl = Entity::CopyTags().appLink;
    view.segueToDash = &ToDashboard(scaffold.Object());
    return view;
}

// A fixed title bar stands above a scrolling form. Those two are the fading parts; the paper
// background is left out of animatedElements.
Delivery::Views::ClaimWinningsView& BuildClaimWinnings(
    Engine::Scene& scene, const Delivery::Views::UIStoryboardConfigurationPtr& configuration) {
    Delivery::Views::ViewScaffold<Delivery::Views::ClaimWinningsView> scaffold(
        scene.CreateRoot(PrizeScreens::ClaimWinningsName), configuration, 2);
    auto& view = scaffold.GetView();
    GameObject& content = scaffold.Content();
    L::AddImage(L::Fill(content, "Background"), nullptr, L::Paper);

    GameObject& bar = Part(view, L::Place(content, "Bar", {0.5f, 1}, {1080, 200}));
    // The anchors now span the parent's width, and a size delta is added to that span. The x value
    // must therefore go back to 0: keeping 1080 would make the bar 2160 wide on a 1080 canvas.
    bar.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    bar.GetRectTransform()->SetSizeDelta({0, 200});
    L::AddText(L::Place(bar, "Title", {0.5f, 0.5f}, {700, 120}), "CLAIM YOUR PRIZE", L::TitleSize, L::Ink, true);
    GameObject& close = L::Place(bar, "Close", {0, 0.5f}, {120, 120}, {40, 0});
    view.closeButton = &AddButton(close, Engine::PanelStyle::ButtonLight, "X", L::Ink);

    // The scrolling form under the bar; the positions below are those the screen sets for each kind of prize.
    GameObject& viewport = Part(view, L::Fill(content, "Scroll"));
    // The top inset equals the bar's height of 200. Change both together, or the form runs under
    // the bar or leaves a gap below it.
    viewport.GetRectTransform()->Stretch(0, 0, 0, 200);
    viewport.AddComponent<Engine::RectMask>();
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.SetHorizontal(false);
    view.scrollRect = &scroll;
    GameObject& holder = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    auto* holderRect = holder.GetRectTransform();
    // Anchored along the top edge with its pivot there, the content takes the viewport's width and
    // hangs down 2750 units, so position 0 shows its start. The claim button, the lowest part, is
    // centred about 1621 + 470 = 2091 units down. Raise the height if something is placed below
    // 2750.
    holderRect->SetAnchors({0, 1}, {1, 1});
    holderRect->SetPivot({0.5f, 1});
    holderRect->SetSizeDelta({0, 2750});
    holderRect->SetAnchoredPosition({0, 0});
    scroll.SetContent(holderRect);
    view.contentHolder = holderRect;

    const Vector2 top{0.5f, 1};
    GameObject& prize = L::Place(holder, "Prize", top, {960, 200}, {0, -300});
    view.prizeRect = prize.GetRectTransform();
    Label(prize, "Caption", top, {960, 60}, {0, 40}, "YOU WON", 40, L::Muted, true);
    view.prizeText = &L::AddText(L::Fill(prize, "Text"), "", 72, L::Ink, true);
    // Wrapping and auto-sizing work together to fit prize names of different lengths into the 960
    // x 200 box.
    view.prizeText->SetWrap(true);
    view.prizeText->SetAutoSize(true, 30);
    GameObject& description = L::Place(holder, "Description", top, {940, 260}, {0, -725});
    view.descriptionRect = description.GetRectTransform();
    view.descriptionText = &L::AddText(L::Fill(description, "Text"), "", 36, L::Muted);
    view.descriptionText->SetWrap(true);

    // The name (and for a contest prize the e-mail and the contest bar) sit in one slot, the phone, the
    // Instagram name and the claim button in another; the screen moves each for the kind of prize.
    GameObject& nameSlot = L::Place(holder, "NameSlot", top, {1000, 10}, {0, -1150});
    // One pointer serves two fields, and AddField overwrites it. The text for the name field must
    // therefore be set before the Instagram field is made further down.
    Engine::Text* hint = nullptr;
    view.nameField = &AddField(nameSlot, "Name", {0, 194.9f}, Engine::InputField::ContentType::Name, &hint);
    hint->SetText("Full name");
    // The field reaches 450 units to each side of its centre. A 50-unit mark at 400 covers 375 to
    // 425 and so stays 25 units inside the right edge.
    view.tickName = &Tick(view.nameField->Object(), "Tick", {400, 0}, Good);
    view.emailField = &AddField(nameSlot, "Email", {0, 60}, Engine::InputField::ContentType::EmailAddress,
                                &view.emailPlaceholderText);
    view.tickEmail = &Tick(view.emailField->Object(), "Tick", {400, 0}, Good);
    // Shares its spot with the e-mail tick, so the two should not be active together: the cross
    // would cover the tick.
    view.redTickEmail = &Tick(view.emailField->Object(), "Cross", {400, 0}, Bad);
    // At these starting offsets the bar, 180 tall, ends 320 + 90 = 410 units below the slot's
    // centre. The phone text in the lower slot, 471 further down and 120 tall, begins at 411, so
    // the two just clear each other.
    GameObject& contestBar = L::Place(nameSlot, "ContestBar", {0.5f, 0.5f}, {900, 180}, {0, -320});
    L::AddImage(contestBar, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonSecondary)).SetRaycastTarget(false);
    view.contestDateText = &Label(contestBar, "Date", top, {860, 80}, {0, -15}, "", 42, L::Paper, true);
    view.contestPositionText = &Label(contestBar, "Position", {0.5f, 0}, {860, 80}, {0, 15}, "", 42, Accent, true);
    view.contestWinnerBar = &contestBar;

    GameObject& lowerSlot = L::Place(holder, "LowerSlot", top, {1000, 10}, {0, -1621});
    // The view gets this inner rectangle and not the slot, so moving it shifts the phone text,
    // both fields and the claim button together, relative to the slot's fixed place.
    GameObject& lower = L::Place(lowerSlot, "LowerFields", {0.5f, 0.5f}, {1000, 10});
    view.lowerFields = lower.GetRectTransform();
    view.mobileBlockerBody = &Label(lower, "MobileBody", {0.5f, 0.5f}, {900, 120}, {0, 0}, "", 34, L::Muted);
    view.phoneField = &AddField(lower, "Phone", {0, -150}, Engine::InputField::ContentType::Standard,
                                &view.phonePlaceholderText);
    view.instagramField = &AddField(lower, "Instagram", {0, -280}, Engine::InputField::ContentType::Standard, &hint);
    hint->SetText("Instagram name (optional)");
    GameObject& claim = L::Place(lower, "Claim", {0.5f, 0.5f}, {700, 150}, {0, -470});
    Engine::Text* claimLabel = nullptr;
    // One component fills two roles in the view, claimState and claimButton, and its label is
    // likewise both targetText and buttonText. A change made through one pointer shows through the
    // other.
    auto& claimState = AddButton<Delivery::UIButtonState>(claim, Engine::PanelStyle::ButtonPrimary, "", L::Paper,
                                                          &claimLabel);
    claimState.targetText = claimLabel;
    view.buttonText = claimLabel;
    view.claimState = &claimState;
    view.claimButton = &claimState;
    // Added after the label, the spinner is drawn over it. With raycasts off it does not take taps
    // away from the button.
    GameObject& spinner = L::Place(claim, "Spinner", {0.5f, 0.5f}, {90, 90});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    view.spinner = &spinner.AddComponent<Delivery::UISpinner>();

    view.segueToDashboard = &ToDashboard(scaffold.Object());
    return view;
}

}  // namespace

// The returned pointers own nothing: both views live on root objects of the scene and are valid
// only as long as those objects are.
PrizeScreens::Objects PrizeScreens::Build(Engine::Scene& scene,
                                          const Delivery::Views::UIStoryboardConfigurationPtr& configuration) {
    Objects objects;
    objects.prizeWon = &BuildPrizeWon(scene, configuration);
    objects.claimWinnings = &BuildClaimWinnings(scene, configuration);
    return objects;
}

}  // namespace Korvane::Scenes
