/*
 * Builds the settings page and fills in the pointers through which SettingsView works it. Build
 * lays out a scroll viewport with one tall content rectangle, and in it three blocks at fixed
 * heights: the account with the switches, the friend-code section, and the bottom block of
 * buttons. BuildReferral then adds the friend-code panel to the page itself, outside the scrolling
 * content, and connects its events. The blocks must exist before that call, because their canvas
 * groups are handed to it. Segues are added last, as children of the page. Offsets named top count
 * downwards from the parent's upper edge and are negated when placed.
 */
#include "scenes/SettingsPage.h"

#include <string>
#include <type_traits>
#include <vector>

#include "engine/media/GeneratedArt.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UITweenedToggle.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "frame/delivery/views/UISegue.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "home/delivery/friends/ReferralDisplayer.h"
#include "home/delivery/friends/ShareFriendCodeText.h"
#include "home/delivery/settings/EmailButton.h"
#include "home/delivery/settings/MarketingToggle.h"
#include "home/delivery/settings/SettingsView.h"
#include "home/delivery/settings/SoundToggle.h"
#include "home/delivery/settings/WebLinkButton.h"
#include "scenes/DashboardScene.h"
#include "scenes/SceneLayout.h"
#include "scenes/SettingsParts.h"
#include "telemetry/delivery/PushNotificationsToggle.h"

namespace Korvane::Scenes {

namespace {
using Delivery::Views::SettingsView;
using Delivery::Views::UISegue;
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Track = Engine::Color::FromBytes(0xC9, 0xC7, 0xE0);
constexpr Engine::Color On = Engine::Color::FromBytes(0x4C, 0xC2, 0x7A);
constexpr float RowWidth = SettingsParts::RowWidth;

UISegue& AddSegue(GameObject& parent, const char* name, const char* target) {
    // Each segue gets a child object of its own, so the page can hold several of them and they can
    // be told apart by name.
    auto& segue = parent.CreateChild(name).AddComponent<UISegue>();
    segue.TargetViewId = target;
    // The targets are all looked up in the dashboard's scene, and they open on top of the current
    // screen unless the caller changes transitionType afterwards.
    segue.TargetViewScene = {DashboardScene::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    segue.transitionType = Delivery::Views::TransitionType::presentOnTop;
    return segue;
}

Engine::Button& AddButton(GameObject& parent, const char* name, float top, const std::string& text,
                          bool primary = false) {
    return SettingsParts::Button(parent, name, top, text, primary);
}

// A labelled row with an on/off switch at its right; the whole row is the switch's button.
template <class Toggle>
Toggle& AddSwitchRow(GameObject& parent, const char* name, float top, const std::string& text) {
    GameObject& row = L::Place(parent, name, {0.5f, 1}, {RowWidth, 140}, {0, -top});
    auto& background = L::AddImage(row, Engine::GeneratedArt::Panel(Engine::PanelStyle::Field));
    auto& button = row.AddComponent<Delivery::UIButton>();
    // The background is the surface that takes the press. The graphics laid over it have their
    // raycast target switched off, so a touch on the label or the handle still counts as a touch
    // on the row.
    button.SetTargetGraphic(&background);
    GameObject& label = L::Place(row, "Label", {0, 0.5f}, {620, 120}, {40, 0});
    L::AddText(label, text, L::BodySize, L::Ink, true, Engine::TextAnchor::MiddleLeft);

    GameObject& track = L::Place(row, "Switch", {1, 0.5f}, {170, 90}, {-40, 0});
    L::AddImage(track, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Track).SetRaycastTarget(false);
    // The coloured "on" layers of the track and the handle start at alpha 0, so the switch is
    // first drawn as off. The track's layer is created before the handle, which has to paint over
    // it.
    auto& bgOn = L::AddImage(L::Fill(track, "On"), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), On);
    bgOn.SetRaycastTarget(false);
    bgOn.SetAlpha(0);
    // These two objects have no graphic; they only mark where the handle rests. At 40 units either
    // side of the middle, the 76-unit handle reaches 78 of the track's 85-unit half width, which
    // leaves 7 units, the same as above and below it in the 90-unit height. A resized track or
    // handle needs new offsets here.
    GameObject& offPos = L::Place(track, "OffPos", {0.5f, 0.5f}, {10, 10}, {-40, 0});
    GameObject& onPos = L::Place(track, "OnPos", {0.5f, 0.5f}, {10, 10}, {40, 0});
    // Starts at the same position as OffPos, to agree with the hidden "on" layers. Change both
    // positions together.
    GameObject& handle = L::Place(track, "Handle", {0.5f, 0.5f}, {76, 76}, {-40, 0});
    L::AddImage(handle, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), L::Paper).SetRaycastTarget(false);
    auto& handleOn = L::AddImage(L::Fill(handle, "On"), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle),
                                 Accent);
    handleOn.SetRaycastTarget(false);
    handleOn.SetAlpha(0);

    auto& tweened = track.AddComponent<Delivery::UITweenedToggle>();
    tweened.bgOn = &bgOn;
    tweened.handleOn = &handleOn;
    tweened.handle = &handle.GetTransform();
    tweened.offPos = &offPos.GetTransform();
    tweened.onPos = &onPos.GetTransform();

    auto& toggle = row.AddComponent<Toggle>();
    // The toggle classes name their fields differently, so the wiring is picked at compile time
    // and the branches not taken are never compiled for that type. The last branch takes every
    // other type and needs the pushNotifications fields: a new kind of switch without them fails
    // to compile until it has a branch of its own.
    if constexpr (std::is_same_v<Toggle, Delivery::Settings::MarketingToggle>) {
        toggle.marketingToggle = &tweened;
        toggle.marketingButton = &button;
    } else if constexpr (std::is_same_v<Toggle, Delivery::Settings::SoundToggle>) {
        toggle.toggle = &tweened;
        toggle.button = &button;
    } else {
        toggle.pushNotificationsToggle = &tweened;
        toggle.pushNotificationsButton = &button;
    }
    return toggle;
}

GameObject& SectionTitle(GameObject& parent, const char* name, float top, const std::string& text) {
    return SettingsParts::Title(parent, name, top, text, L::Paper);
}

// The friend-code section in the page and its panel over the page, which fades in over the other sections.
void BuildReferral(GameObject& page, GameObject& section, std::vector<Engine::CanvasGroup*> settingsGroups) {
    auto& referral = section.AddComponent<Delivery::Settings::ReferralDisplayer>();
    // The vector is this function's own copy. The section's group has to be added before the list
    // is assigned to the referral, which then holds three groups: top, bottom and this section.
    // The panel's group is kept apart in referralGroup, since it appears while the others fade.
    settingsGroups.push_back(&section.AddComponent<Engine::CanvasGroup>());
    referral.settingsGroups = settingsGroups;
    SectionTitle(section, "ReferralTitle", 0, "Friend code");
    // The two buttons share the 1080-unit section: this one spans 70 to 610 from the left, and the
    // share button, 360 wide and 70 in from the right, spans 650 to 1010. That leaves 40 units
    // between them.
    GameObject& open = L::Place(section, "ReferralButton", {0, 1}, {540, 150}, {70, -100});
    auto& openFace = L::AddImage(open, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight));
    auto& openButton = open.AddComponent<Delivery::UIButton>();
    openButton.SetTargetGraphic(&openFace);
    referral.applyReferralCodeText =
        &L::AddText(L::Fill(open, "Label", 14), Delivery::Settings::ReferralDisplayer::EnterText, L::BodySize - 6, L::Ink,
                    true);
    referral.applyReferralCodeText->SetAutoSize(true, 24);
    referral.referralButton = &openButton;
    GameObject& share = L::Place(section, "ShareButton", {1, 1}, {360, 150}, {-70, -100});
    auto& shareFace = L::AddImage(share, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    auto& shareButton = share.AddComponent<Delivery::UIButton>();
    shareButton.SetTargetGraphic(&shareFace);
    auto& shareText = share.AddComponent<Delivery::General::ShareFriendCodeText>();
    shareText.shareText = &L::AddText(L::Fill(share, "Label", 12), "", L::BodySize - 8, L::Paper, true);
    // Called only after shareText has been set, because the label is created empty and Show()
    // needs it in place.
    shareText.Show();
    // The lambda captures the referral by reference, which would dangle if the subscription
    // outlived the component. Guard ties the callback to the component's life; the input
    // subscription below does the same.
    shareButton.OnClick().Subscribe(referral.Life().Guard([&referral](Engine::Unit) { referral.ShareFriendCode(); }));

    // A child of the page, not of the section, so it stays centred while the content scrolls and
    // does not fade with the groups listed above.
    GameObject& panel = L::Place(page, "ReferralPanel", {0.5f, 0.5f}, {1000, 760}, {0, 0});
    auto& group = panel.AddComponent<Engine::CanvasGroup>();
    // Alpha 0 only makes the panel invisible. The two flags after it keep the unseen panel from
    // reacting and from taking touches meant for the page under it, so opening it means restoring
    // all three.
    group.SetAlpha(0);
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);
    referral.referralGroup = &group;
    L::AddImage(panel, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    L::AddText(L::Place(panel, "Title", {0.5f, 1}, {900, 110}, {0, -80}), "Enter a friend code", L::TitleSize, L::Ink,
               true);
    L::AddText(L::Place(panel, "Hint", {0.5f, 1}, {880, 110}, {0, -180}), "Type your friend's username to get a golden life.",
               L::BodySize - 8, L::Muted).SetWrap(true);
    GameObject& box = L::Place(panel, "Input", {0.5f, 1}, {880, 140}, {0, -320});
    auto& face = L::AddImage(box, Engine::GeneratedArt::Panel(Engine::PanelStyle::Field));
    auto& input = box.AddComponent<Engine::InputField>();
    input.SetTargetGraphic(&face);
    GameObject& textObject = L::Fill(box, "Text");
    // The margin is 40 at the left but 110 at the right, where the tick sits 55 units in from the
    // edge. The placeholder has the same margins so that it lines up with typed text.
    textObject.GetRectTransform()->Stretch(40, 0, 110, 0);
    input.SetTextComponent(&L::AddText(textObject, "", L::BodySize, L::Ink, false, Engine::TextAnchor::MiddleLeft));
    GameObject& hint = L::Fill(box, "Placeholder");
    hint.GetRectTransform()->Stretch(40, 0, 110, 0);
    input.SetPlaceholder(&L::AddText(hint, "Username", L::BodySize, L::Muted, false, Engine::TextAnchor::MiddleLeft));
    referral.referralInput = &input;
    input.OnValueChanged().Subscribe(
        referral.Life().Guard([&referral](const std::string& text) { referral.OnInputEdit(text); }));
    GameObject& tick = L::Place(box, "Tick", {1, 0.5f}, {60, 60}, {-55, 0});
    referral.referralTick = &L::AddImage(tick, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle),
                                         Engine::Color::FromBytes(60, 190, 110));
    referral.referralTick->SetRaycastTarget(false);
    // The whole object is inactive, so showing the tick means activating the object; changing the
    // image's colour or alpha is not enough.
    tick.SetActive(false);
    auto& save = SettingsParts::SaveButton(panel, 500, "SAVE", referral.spinner);
    // Save and Back share one line. With centres at 230 and -230 and widths of 420 they leave a
    // gap of 460 - 420 = 40, and together span 880 units, the width of the input box above.
    save.GetRectTransform()->SetSizeDelta({420, 150});
    save.GetRectTransform()->SetAnchoredPosition({230, -500});
    // Both fields refer to the same button, so a change made through one is seen through the
    // other.
    referral.referralSaveButton = &save;
    referral.saveReferralButton = &save;
    referral.backButton = &SettingsParts::Button(panel, "BackButton", 500, "Back", false, 420);
    referral.backButton->GetRectTransform()->SetAnchoredPosition({-230, -500});
}
}  // namespace

std::vector<GameObject*> SettingsPage::BuildSwitches(GameObject& parent, float top) {
    // A braced list is evaluated from left to right, so the rows are created and returned as
    // marketing, sound, push. From top = 380 they start at 380, 540 and 700; each is 140 tall,
    // which leaves 20 units between rows. The returned objects are the rows themselves, so hiding
    // one hides its label and switch too.
    return {
        &AddSwitchRow<Delivery::Settings::MarketingToggle>(parent, "MarketingRow", top, "Marketing messages").Object(),
        &AddSwitchRow<Delivery::Settings::SoundToggle>(parent, "SoundRow", top + 160, "Sound").Object(),
        &AddSwitchRow<Delivery::Settings::PushNotificationsToggle>(parent, "PushRow", top + 320, "Notifications")
             .Object(),
    };
}

SettingsView& SettingsPage::Build(GameObject& page, Engine::PageSnapScrollView* navScroll) {
    GameObject& viewport = L::Fill(page, "SettingsScroll");
    // Keeps 220 units free at the bottom and 260 at the top for the dashboard's own bars; the mask
    // added below cuts the content off at those edges.
    viewport.GetRectTransform()->Stretch(0, SectionBarHeight, 0, HeaderHeight);
    // Fully transparent, so it draws nothing; it gives the viewport a surface for touches that
    // start between the rows.
    L::AddImage(viewport, nullptr, Engine::Color(1, 1, 1, 0));
    viewport.AddComponent<Engine::RectMask>();
    auto& scroll = viewport.AddComponent<Delivery::ScrollRectNested>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);

    GameObject& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    // Anchored along the top edge at the viewport's full width, with the pivot at the top as well.
    // A new height therefore moves only the lower end, and the rows, which are placed from the
    // top, stay where they are.
    content.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    content.GetRectTransform()->SetPivot({0.5f, 1});
    content.GetRectTransform()->SetAnchoredPosition({0, 0});
    content.GetRectTransform()->SetSizeDelta({0, SettingsView::ContentOpenHeight});
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(content.GetRectTransform());

    auto& view = page.AddComponent<SettingsView>();
    // Only stored here and never dereferenced by Build.
    view.navScroll = navScroll;
    view.contentRect = content.GetRectTransform();

    GameObject& title = L::Place(content, "Title", {0.5f, 1}, {RowWidth, 120}, {0, -40});
    L::AddText(title, "SETTINGS", L::TitleSize + 10, L::Paper, true);

    // The account and the switches.
    GameObject& top = L::Place(content, "TopLayout", {0.5f, 1}, {1080, 820}, {0, SettingsView::TopY});
    view.topLayout = top.GetRectTransform();
    GameObject& account = L::Place(top, "Account", {0.5f, 1}, {RowWidth, 260}, {0, 0});
    L::AddImage(account, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    GameObject& avatarFrame = L::Place(account, "Avatar", {0, 0.5f}, {190, 190}, {40, 0});
    auto& avatar = avatarFrame.AddComponent<Engine::RawImage>();
    avatar.SetTexture(Engine::GeneratedArt::Avatar(0));
    avatar.SetRaycastTarget(false);
    avatarFrame.AddComponent<Delivery::UIAvatarFitter>();
    view.avatar = &avatar;
    GameObject& emailCaption = L::Place(account, "EmailCaption", {0, 0.5f}, {630, 70}, {270, 45});
    L::AddText(emailCaption, "Your e-mail", L::BodySize - 8, L::Muted, false, Engine::TextAnchor::MiddleLeft);
    GameObject& email = L::Place(account, "Email", {0, 0.5f}, {630, 80}, {270, -35});
    view.email = &L::AddText(email, "", L::BodySize, L::Ink, true, Engine::TextAnchor::MiddleLeft);
    view.email->SetAutoSize(true, 26);

    // Section titles sit 90 units above their first row: 290 and 380 here, 20 and 110, then 640
    // and 730 in the bottom block. Buttons within a section follow every 170 units.
    SectionTitle(top, "SwitchesTitle", 290, "Preferences");
    view.toggles = BuildSwitches(top, 380);

    // The friend-code section sits between the switches and the bottom block; the bottom block (opaque) moves
    // up over it once a friend code has been used.
    GameObject& referral = L::Place(content, "ReferralSection", {0.5f, 1}, {1080, 290}, {0, -1020});

    GameObject& bottom = L::Place(content, "BottomLayout", {0.5f, 1}, {1080, 2300}, {0, SettingsView::BottomOpenY});
    L::AddImage(bottom, nullptr, Engine::Color::FromBytes(0x3B, 0x2E, 0x9E)).SetRaycastTarget(false);
    view.bottomLayout = bottom.GetRectTransform();

    SectionTitle(bottom, "AccountTitle", 20, "Account");
    view.changeEmailButton = &AddButton(bottom, "ChangeEmailButton", 110, "Change e-mail");
    view.changePasswordButton = &AddButton(bottom, "ChangePasswordButton", 280, "Change password");
    view.playerStatsButton = &AddButton(bottom, "PlayerStatsButton", 450, "My statistics");

    SectionTitle(bottom, "HelpTitle", 640, "Help");
    view.howToPlayButton = &AddButton(bottom, "HowToPlayButton", 730, "How to play");
    // The holder takes the 170-unit step after "How to play" (730 + 170 = 900), with the button at
    // 0 inside it. Rows below have fixed offsets, so switching the holder off leaves a gap instead
    // of pulling them up.
    GameObject& rulesHolder = L::Place(bottom, "RulesButtonHolder", {0.5f, 1}, {RowWidth, 150}, {0, -900});
    view.rulesButtonHolder = &rulesHolder;
    view.rulesButton = &AddButton(rulesHolder, "RulesButton", 0, "Rules");
    // This row and the next two carry their action in a component on the button's own object. The
    // view is given no pointer to them.
    auto& terms = AddButton(bottom, "TermsButton", 1070, "Terms and conditions").Object()
                      .AddComponent<Delivery::Settings::WebLinkButton>();
    terms.url = "https://korvane.app/terms";
    auto& privacy = AddButton(bottom, "PrivacyButton", 1240, "Privacy policy").Object()
                        .AddComponent<Delivery::Settings::WebLinkButton>();
    privacy.url = "https://korvane.app/privacy";
    auto& contact = AddButton(bottom, "ContactButton", 1410, "Contact us").Object()
                        .AddComponent<Delivery::EmailButton>();
    contact.email = "support@korvane.app";
    contact.subject = "Korvane support";
    contact.body = "Hello Korvane team,";

    view.logoutButton = &AddButton(bottom, "LogoutButton", 1650, "Log out", true);
    view.deleteAccountButton = &AddButton(bottom, "DeleteAccountButton", 1820, "Delete account");
    // The result is used at once, so this relies on the button having a Text beneath it. The red
    // has to be set after AddButton, which creates the label.
    view.deleteAccountButton->GetComponentInChildren<Engine::Text>()->SetColor(Engine::Color::FromBytes(0xD2, 0x3C, 0x3C));

    BuildReferral(page, referral,
                  {&top.AddComponent<Engine::CanvasGroup>(), &bottom.AddComponent<Engine::CanvasGroup>()});

    // The tester switch for user reports lives here, hidden; its component comes with the tester tools.
    L::Place(bottom, "EnableUserReportsHolder", {0.5f, 1}, {RowWidth, 140}, {0, -2000}).SetActive(false);

    view.segueToHowToPlay = &AddSegue(page, "SegueToHowToPlay", "HowToPlayView");
    view.segueToRules = &AddSegue(page, "SegueToRules", "RulesView");
    view.segueToChangeEmailView = &AddSegue(page, "SegueToChangeEmail", "ChangeEmailView");
    view.segueToChangePasswordView = &AddSegue(page, "SegueToChangePassword", "ChangePasswordView");
    view.segueToSplashView = &AddSegue(page, "SegueToSplash", "SplashView");
    // Overrides the presentOnTop that AddSegue has just set: the splash replaces this screen
    // instead of opening above it.
    view.segueToSplashView->transitionType = Delivery::Views::TransitionType::swap;
    return view;
}

}  // namespace Korvane::Scenes
