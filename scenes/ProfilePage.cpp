/*
 * Builds the customise page as a vertical scroll area and connects its controls to the view
 * component placed on the page itself. The avatar button and the name field get their handlers
 * here, while the colour and settings buttons are only stored in the view. The avatar image is
 * shared: it is the button's graphic and also the picture taker's target. The settings panel hangs
 * outside the scrolled content, so it stays in place while the page moves.
 */
#include "scenes/ProfilePage.h"

#include <string>

#include "engine/media/GeneratedArt.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UISelectableInputField.h"
#include "frame/delivery/device/MobileUtilities.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "home/delivery/settings/CameraPictureTaker.h"
#include "home/delivery/settings/CustomiseView.h"
#include "scenes/SceneLayout.h"
#include "scenes/SettingsPage.h"
#include "scenes/SettingsParts.h"

namespace Korvane::Scenes {

namespace {
using Engine::GameObject;
using L = SceneLayout;
constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Backdrop = Engine::Color::FromBytes(0x3B, 0x2E, 0x9E);
// On a 1920-unit canvas the header's 260 and the section bar's 220 leave exactly 1440, so the page
// needs no scrolling there; a shorter canvas makes it scroll. Raise this if a control is added
// below the settings button.
constexpr float ContentHeight = 1440;
}  // namespace

Delivery::Views::CustomiseView& ProfilePage::Build(GameObject& page) {
    // A vertical scroll view, so that the page fits short canvases (wide windows) too.
    GameObject& viewport = L::Fill(page, "ProfileScroll");
    viewport.GetRectTransform()->Stretch(0, SettingsPage::SectionBarHeight, 0, SettingsPage::HeaderHeight);
    // The image is fully clear and draws nothing, but it gives the gaps between controls something
    // to hit, so a drag that starts there still scrolls.
    L::AddImage(viewport, nullptr, Engine::Color(1, 1, 1, 0));
    viewport.AddComponent<Engine::RectMask>();
    auto& scroll = viewport.AddComponent<Delivery::ScrollRectNested>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    GameObject& area = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    // The content is as wide as the viewport and hangs from its top edge, so position 0 shows the
    // title.
    area.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    area.GetRectTransform()->SetPivot({0.5f, 1});
    area.GetRectTransform()->SetAnchoredPosition({0, 0});
    area.GetRectTransform()->SetSizeDelta({0, ContentHeight});
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(area.GetRectTransform());
    auto& view = page.AddComponent<Delivery::Views::CustomiseView>();

    GameObject& title = L::Place(area, "Title", {0.5f, 1}, {940, 120}, {0, -20});
    L::AddText(title, "PROFILE", L::TitleSize + 10, L::Paper, true);

    // The avatar: a tap takes or chooses a photo, shown at once and then uploaded.
    GameObject& avatarObject = L::Place(area, "Avatar", {0.5f, 1}, {260, 260}, {0, -160});
    auto& avatar = avatarObject.AddComponent<Engine::RawImage>();
    avatar.SetTexture(Engine::GeneratedArt::Avatar(0));
    avatarObject.AddComponent<Delivery::UIAvatarFitter>();
    auto& photoButton = avatarObject.AddComponent<Delivery::UIButton>();
    photoButton.SetTargetGraphic(&avatar);
    GameObject& badge = L::Place(avatarObject, "PhotoBadge", {1, 0}, {90, 90}, {-20, 20});
    L::AddImage(badge, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    L::AddText(L::Fill(badge, "Plus"), "+", L::TitleSize, L::Ink, true);
    // The taker writes to the same RawImage that the button uses as its graphic. Its target and
    // picker are set before the tap is subscribed, so no tap can find them unset. The handler
    // holds the taker by reference and is therefore tied to the taker's own Life.
    auto& taker = avatarObject.AddComponent<CameraPictureTaker>();
    taker.target = &avatar;
    taker.photoPicker = &page.AddComponent<Delivery::MobileUtilities>();
    photoButton.OnClick().Subscribe(taker.Life().Guard([&taker](Engine::Unit) { taker.TakeOrChoosePhoto(); }));
    view.cameraPictureTaker = &taker;

    view.displayName = &SettingsParts::Field(area, "DisplayName", 450, "Username", "Your username");
    view.displayName->SetCharacterLimit(20);
    // Sent when the edit ends, not on every keystroke.
    view.displayName->OnEndEdit().Subscribe(
        view.Life().Guard([&view](const std::string&) { view.OnDisplayNameChanged(); }));

    SettingsParts::Title(area, "HandTitle", 720, "Hand colour", L::Paper);
    GameObject& preview = L::Place(area, "PreviewHand", {0.5f, 1}, {260, 260}, {0, -800});
    // Starts as colour 0 in the same Rock shape as the sprites collected below, so changing the
    // colour does not change the shape.
    view.previewHand = &L::AddImage(preview, Engine::GeneratedArt::Hand(Engine::HandShape::Rock, 0));
    view.previewHand->SetRaycastTarget(false);
    GameObject& row = L::Place(area, "Colours", {0.5f, 1}, {960, 150}, {0, -1080});
    // Made before the colour buttons, the frame is drawn behind them. It is 150 wide against their
    // 120, so 15 units show all round the chosen one.
    GameObject& frame = L::Place(row, "SelectionFrame", {0.5f, 0.5f}, {150, 150});
    L::AddImage(frame, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    view.selectionFrame = frame.GetRectTransform();
    // Sprite and button are pushed in the same pass, so index i means the same colour in both
    // lists. Keep the two pushes together.
    for (int colour = 0; colour < Engine::GeneratedArt::HandColours; ++colour) {
        view.handColorsSprites.push_back(Engine::GeneratedArt::Hand(Engine::HandShape::Rock, colour));
        // Buttons stand 160 apart: colour 0 lands at -400, colour 1 at -240 and colour 5 at 400.
        // The 2.5 centres a row of six, which fills the 960 units exactly; another number of
        // colours needs another midpoint.
        GameObject& button = L::Place(row, "Colour", {0.5f, 0.5f}, {120, 120}, {(float(colour) - 2.5f) * 160, 0});
        const Engine::Color32 skin = Engine::GeneratedArt::HandColour(colour);
        auto& face = L::AddImage(button, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle),
                                 Engine::Color::FromBytes(skin.r, skin.g, skin.b));
        auto& tap = button.AddComponent<Delivery::UIButton>();
        tap.SetTargetGraphic(&face);
        view.handColorButtons.push_back(&tap);
    }

    view.showSettingsButton = &SettingsParts::Button(area, "ShowSettingsButton", 1260, "Settings");
    // The fold-out covers the lower part of the page while it is open.
    GameObject& fold = L::Place(viewport, "SettingsContent", {0.5f, 0}, {1080, 720}, {0, 0});
    L::AddImage(fold, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark), Backdrop);
    view.settingsContent = &fold;
    view.togglesSettings = SettingsPage::BuildSwitches(fold, 60);
    view.hideSettingsButton = &SettingsParts::Button(fold, "HideSettingsButton", 560, "Close");
    return view;
}

}  // namespace Korvane::Scenes
