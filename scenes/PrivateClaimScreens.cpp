/*
 * Lays out the claim of a private prize: a banner in the contest list, and an overlay with its own
 * camera and canvas for the instructions and the claim form. Build puts one
 * ClaimPrivateWinningsView on the list object, and its helpers fill that view's fields with
 * pointers to the pieces they make. A tap on the banner goes to the view's OnClickWinnerBanner;
 * the other buttons get no handler here. The overlay starts transparent and the banner inactive,
 * so neither shows until something turns it on.
 */
#include "scenes/PrivateClaimScreens.h"

#include <string>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/device/ShareNatively.h"
#include "home/delivery/WinnersCompleteTheClaimFormView.h"
#include "scenes/SceneLayout.h"
#include "telemetry/delivery/ClaimPrivateWinningsView.h"

namespace Korvane::Scenes {

namespace {

using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

// Accent marks the two titles, the two statistics and the form's spinner; Good colours the ticks,
// and Bad the cross of the email field.
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Good = Engine::Color::FromBytes(60, 190, 110);
constexpr Engine::Color Bad = Engine::Color::FromBytes(0xE8, 0x3A, 0x5C);
// Lower than the 50 to 70 of the persistent root's views, so the dialog, the toast and the alert
// still come out on top of a claim.
constexpr float ClaimViewsDepth = 6;

// Wrapping is on, so a long prize or instruction breaks at the width of its box. The two screen
// titles go through L::AddText directly and do not get this setting.
Engine::Text& Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position,
                    const std::string& text, float fontSize, Engine::Color colour, bool bold = false) {
    auto& label = L::AddText(L::Place(parent, name, anchor, size, position), text, fontSize, colour, bold);
    label.SetWrap(true);
    return label;
}

// B is the button component to add and needs a SetTargetGraphic; the form's claim button passes
// UIButtonState, the others take the default. The image has to exist first because the button
// takes it as its target graphic. Pass label to get the text back, or leave it null.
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

Delivery::UISelectableInputField& AddField(GameObject& parent, const char* name, Vector2 position, const char* hint,
                                           Engine::InputField::ContentType type) {
    GameObject& object = L::Place(parent, name, {0.5f, 1}, {860, 110}, position);
    auto& face = L::AddImage(object, Engine::GeneratedArt::Panel(Engine::PanelStyle::Field));
    auto& field = object.AddComponent<Delivery::UISelectableInputField>();
    field.SetTargetGraphic(&face);
    // The same panel the image starts with, so the field begins in its off look. Change both
    // together.
    field.off = Engine::GeneratedArt::Panel(Engine::PanelStyle::Field);
    field.on = Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight);
    field.SetContentType(type);
    // Hint and typed text use the same inset of 30, the same size and the same left alignment, so
    // typing starts exactly where the hint stood.
    field.SetPlaceholder(&L::AddText(L::Fill(object, "Placeholder", 30), hint, 40, L::Muted, false,
                                     Engine::TextAnchor::MiddleLeft));
    field.SetTextComponent(
        &L::AddText(L::Fill(object, "Text", 30), "", 40, L::Ink, false, Engine::TextAnchor::MiddleLeft));
    return field;
}

// A mark inside the right edge of a field. It is made inactive, and its raycast is off so that a
// tap on it still reaches the field.
GameObject& Tick(GameObject& parent, const char* name, Engine::Color colour) {
    GameObject& tick = L::Place(parent, name, {1, 0.5f}, {50, 50}, {-40, 0});
    L::AddImage(tick, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), colour).SetRaycastTarget(false);
    tick.SetActive(false);
    return tick;
}

// Offsets count down from the top edge, and each block starts below the one before: the avatar at
// -150 is 220 high and ends at -370, the prize at -390 is 150 high and ends at -540, the captions
// start at -560. Making one block taller means moving those under it.
void BuildCustomInstructions(Delivery::Dashboard::ClaimPrivateWinningsView& view, GameObject& panel) {
    GameObject& root = L::Fill(panel, "CustomInstructions");
    view.customClaimInstructionRootView = &root;
    const Vector2 top{0.5f, 1};
    L::AddText(L::Place(root, "Title", top, {900, 110}, {0, -30}), "YOU WON!", L::TitleSize + 20, Accent, true);
    GameObject& avatarObject = L::Place(root, "Avatar", top, {220, 220}, {0, -150});
    view.avatar = &avatarObject.AddComponent<Engine::RawImage>();
    // A stock picture that stays until another texture is set.
    view.avatar->SetTexture(Engine::GeneratedArt::Avatar(2));
    view.prizeText.push_back(&Label(root, "Prize", top, {900, 150}, {0, -390}, "", 64, L::Paper, true));
    Label(root, "MatchesCaption", top, {400, 50}, {-220, -560}, "MATCHES", 34, L::Paper.WithAlpha(0.8f));
    view.matchesStat = &Label(root, "Matches", top, {400, 100}, {-220, -610}, "0", 80, Accent, true);
    Label(root, "VictoriesCaption", top, {400, 50}, {220, -560}, "VICTORIES", 34, L::Paper.WithAlpha(0.8f));
    view.victoriesStat = &Label(root, "Victories", top, {400, 100}, {220, -610}, "0", 80, Accent, true);
    view.vipDateLocation = &Label(root, "DateLocation", top, {900, 60}, {0, -740}, "", 36, L::Paper);
    view.vipClaimInstructions = &Label(root, "Instructions", top, {900, 260}, {0, -820}, "", 38, L::Paper);
    GameObject& share = L::Place(root, "Share", {0.5f, 0}, {420, 130}, {-230, 200});
    AddButton(share, Engine::PanelStyle::ButtonLight, "SHARE", L::Ink);
    view.winShareText = &share.AddComponent<Delivery::ShareNatively>();
    // The key marker is stored as it stands and is not filled in here. Keep it whole when
    // rewording the sentence.
    view.winShareText->shareMessage =
        "I finished <key=finalPosition> and won a prize in Korvane! Download Korvane now: https://korvane.app/download";
    GameObject& claimed = L::Place(root, "Claimed", {0.5f, 0}, {420, 130}, {230, 200});
    view.claimedPrizeButton = &AddButton(claimed, Engine::PanelStyle::ButtonPrimary, "CLAIMED", L::Paper);
}

// The form is a component of its own on the ClaimForm object, with its own root, prize text and
// buttons. The view gets its pointer on the last line, once the fields are filled.
void BuildForm(Delivery::Dashboard::ClaimPrivateWinningsView& view, GameObject& panel) {
    GameObject& root = L::Fill(panel, "ClaimForm");
    auto& form = root.AddComponent<WinnersCompleteTheClaimFormView>();
    form.root = &root;
    const Vector2 top{0.5f, 1};
    L::AddText(L::Place(root, "Title", top, {900, 110}, {0, -30}), "CLAIM YOUR PRIZE", L::TitleSize + 6, Accent, true);
    form.prizeText.push_back(&Label(root, "Prize", top, {900, 150}, {0, -160}, "", 64, L::Paper, true));
    form.dateLocationText = &Label(root, "DateLocation", top, {900, 60}, {0, -330}, "", 36, L::Paper);
    form.nameField = &AddField(root, "Name", {0, -440}, "Full name", Engine::InputField::ContentType::Name);
    // The mark is a child of the field, so it moves and hides with it.
    form.tickName = &Tick(form.nameField->Object(), "Tick", Good);
    form.emailField = &AddField(root, "Email", {0, -580}, "Email", Engine::InputField::ContentType::EmailAddress);
    form.tickEmail = &Tick(form.emailField->Object(), "Tick", Good);
    // Same place and size as the green tick, so the two would cover each other if both were
    // active. The name field has just the green one, and the phone field has no mark.
    form.redTickEmail = &Tick(form.emailField->Object(), "Cross", Bad);
    form.phoneField = &AddField(root, "Phone", {0, -720}, "Mobile number", Engine::InputField::ContentType::Standard);
    GameObject& claim = L::Place(root, "Claim", {0.5f, 0}, {600, 140}, {0, 220});
    Engine::Text* label = nullptr;
    // This button needs the UIButtonState type for its targetText. The label comes back through
    // the pointer, so the button gets the very text it shows.
    auto& button = AddButton<Delivery::UIButtonState>(claim, Engine::PanelStyle::ButtonPrimary, "CLAIM", L::Paper, &label);
    button.targetText = label;
    form.claimButton = &button;
    GameObject& spinner = L::Place(claim, "Spinner", {0.5f, 0.5f}, {90, 90});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    form.spinner = &spinner.AddComponent<Delivery::UISpinner>();
    GameObject& close = L::Place(root, "Close", {0.5f, 0}, {600, 110}, {0, 70});
    form.closeButton = &AddButton(close, Engine::PanelStyle::ButtonLight, "CLOSE", L::Ink);
    view.winnersCompleteTheClaimFormView = &form;
}

}  // namespace

Delivery::Dashboard::ClaimPrivateWinningsView& PrivateClaimScreens::Build(Engine::Scene& scene, GameObject& list) {
    // The views over the dashboard, on a canvas of their own.
    GameObject& overlay = scene.CreateRoot("PrivateClaim");
    // A camera of its own gives the overlay a depth apart from the dashboard's.
    overlay.AddComponent<Engine::Camera>().SetDepth(ClaimViewsDepth);
    GameObject& canvasObject = overlay.CreateChild("Canvas", Engine::TransformKind::Rect);
    canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Engine::CanvasScaler>().SetReferenceResolution({1080, 1920});
    auto& group = canvasObject.AddComponent<Engine::CanvasGroup>();
    // The group sits on the canvas object, so this one alpha covers the dim, the panel and both
    // claim views. Zero keeps them invisible at the start.
    group.SetAlpha(0);
    canvasObject.AddComponent<Engine::GraphicRaycaster>();
    L::AddImage(L::Fill(canvasObject, "Dim"), nullptr, L::Dim);
    GameObject& panel = L::Fill(canvasObject, "Panel");
    // At the reference size of 1080 by 1920 these margins leave a panel of 1000 by 1600.
    panel.GetRectTransform()->Stretch(40, 160, 40, 160);
    L::AddImage(panel, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark));
    GameObject& later = L::Place(panel, "ClaimLater", {1, 1}, {110, 110}, {-20, -20});

    // The view lives on the list while the overlay is a root of the scene, so the two are not in
    // one tree: removing the list takes the view away but leaves the overlay behind.
    auto& view = list.AddComponent<Delivery::Dashboard::ClaimPrivateWinningsView>();
    view.claimPrivateCanvas = &group;
    BuildCustomInstructions(view, panel);
    BuildForm(view, panel);
    view.claimLaterButton = &AddButton(later, Engine::PanelStyle::Circle, "X", L::Ink);

    // The banner, first in the list.
    GameObject& banner = L::Place(list, "PrivateClaimBanner", {0.5f, 1}, {960, 150}, {0, 0});
    // Nothing here reorders the list's children, so the banner comes first only if the list is
    // still empty when Build runs.
    auto& image = L::AddImage(banner, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonSecondary));
    auto& tap = banner.AddComponent<Delivery::UIButton>();
    tap.SetTargetGraphic(&image);
    // The handler refers to the view, which sits on another object than the banner, so it is tied
    // to the view's Life().
    tap.OnClick().Subscribe(view.Life().Guard([&view](const Engine::Unit&) { view.OnClickWinnerBanner(); }));
    L::AddText(L::Fill(banner, "Text", 10), "YOU WON A PRIZE IN A PRIVATE GAME! TAP TO CLAIM", 38, L::Paper, true)
        .SetWrap(true);
    view.claimBanner = &banner;
    // Switched off last, when it is fully wired, so showing it later takes no more than activating
    // claimBanner.
    banner.SetActive(false);
    return view;
}

}  // namespace Korvane::Scenes
