/*
 * Builds the private contests of the contests page: the card prefab, the column that holds the
 * cards, and the popup for entering a code. CardTemplate wraps BuildCard in a prefab and Build
 * gives it to the factory, so Build itself adds no cards. Build puts a JoinPrivateContestView on a
 * section over the page and fills its fields with pointers into the caller's list and the popup. A
 * card carries its normal, live and sponsored looks on top of one another, and
 * PrivateGameDisplayer holds pointers to the parts of each. No click is subscribed here.
 */
#include "scenes/PrivateContestScreens.h"

#include "engine/media/GeneratedArt.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/buttons/UIButtonState.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "home/delivery/JoinPrivateContestView.h"
#include "home/delivery/PopupTile.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {
using L = SceneLayout;
using Delivery::Dashboard::JoinPrivateContestView;
using Delivery::Dashboard::PrivateGameDisplayer;
using Engine::GameObject;
using Engine::PanelStyle;
using Engine::Vector2;

constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color LiveRed = Engine::Color::FromBytes(0xE8, 0x3E, 0x5C);
constexpr Engine::Color DeepBlue = Engine::Color::FromBytes(0x2A, 0x28, 0x73);
constexpr Vector2 Centre{0.5f, 0.5f};
// With the column's side padding of 40 on each side, a card takes up a width of 1080, the same as
// the popup's tile.
constexpr float CardWidth = 1000;
constexpr float CardHeight = 580;

// Adds a UIButton but returns it as the plain engine button, which is all the fields filled from
// it need. The image comes first because the button takes it as its target graphic.
Engine::Button& AddButton(GameObject& object, PanelStyle style, const char* text, Engine::Color ink, float size,
                          Engine::Text** label = nullptr) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    auto& labelText = L::AddText(L::Fill(object, "Label", 8), text, size, ink, true);
    if (label) *label = &labelText;
    return button;
}

// A round button with one glyph.
Engine::Button& AddRoundButton(GameObject& parent, const char* name, Vector2 position, const char* glyph) {
    // Anchored to the parent's top right corner. The callers' offset of -13 centres the 84 high
    // button in a title bar of 110: 13 + 84 + 13.
    GameObject& object = L::Place(parent, name, {1, 1}, {84, 84}, position);
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(PanelStyle::Circle), L::Paper.WithAlpha(0.9f));
    auto& button = object.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Glyph"), glyph, 44, DeepBlue, true);
    return button;
}

// Children are drawn in the order they are made, so the order of the blocks below decides what
// covers what: backgrounds, title, texts, play button, then the sponsored cover.
void BuildCard(GameObject& root) {
    // The list's column does not control its children's sizes, so the rectangle has to carry the
    // size itself. The layout element reports the same numbers as the preferred size; keep the two
    // equal.
    root.GetRectTransform()->SetSize({CardWidth, CardHeight});
    root.AddComponent<Engine::LayoutElement>().SetPreferred(CardWidth, CardHeight);
    auto& card = root.AddComponent<PrivateGameDisplayer>();
    // Lists with a single entry, like prizeTextLayers below, which gets one layer.
    card.cashPrizeGradients = {Accent};
    card.textPrizeGradients = {L::Paper};
    card.backgroundForNormalGameTitle = Engine::GeneratedArt::Panel(PanelStyle::ButtonSecondary);
    card.backgroundForLiveGameTitle = Engine::GeneratedArt::Panel(PanelStyle::ButtonPrimary);

    // Both backgrounds fill the card with the same sprite, and the live one is tinted red. Both
    // are left active here, and the live one, made second, covers the normal one until one of them
    // is switched off.
    GameObject& normal = L::Fill(root, "NormalBg");
    L::AddImage(normal, Engine::GeneratedArt::Panel(PanelStyle::PanelDark)).SetRaycastTarget(false);
    card.normalBg = &normal;
    GameObject& liveBg = L::Fill(root, "LiveBg");
    L::AddImage(liveBg, Engine::GeneratedArt::Panel(PanelStyle::PanelDark), LiveRed).SetRaycastTarget(false);
    card.liveBg = &liveBg;

    GameObject& title = L::Place(root, "Title", {0.5f, 1}, {CardWidth, 110});
    // Starts with the sprite already stored for the normal look, so the first look and a later
    // return to it are the same picture.
    card.titleBackground = &L::AddImage(title, card.backgroundForNormalGameTitle);
    card.titleBackground->SetRaycastTarget(false);
    GameObject& titleText = L::Fill(title, "Name");
    // The right margin of 240 keeps a long name clear of the two round buttons. They are 84 wide
    // and start 40 and 150 from the right edge, so the outer one ends at 234.
    titleText.GetRectTransform()->Stretch(40, 0, 240, 0);
    card.titleName = &L::AddText(titleText, "", L::BodySize, L::Paper, true, Engine::TextAnchor::MiddleLeft);

    // From the top: the title bar, the heading of the normal look, the prize, the runners-up; at the bottom the
    // schedule line, or the play button in the live look.
    GameObject& heading = L::Place(root, "NextGameTitle", {0.5f, 1}, {900, 44}, {0, -128});
    L::AddText(heading, "NEXT CONTEST", 34, L::Paper.WithAlpha(0.75f), true);
    card.nextGameTitle = &heading;

    // One parent for the caption, the prize and the runners-up, so they can be hidden together.
    // Counted from the top, the caption ends at 220, the prize runs from 222 to 352 and the
    // runners-up from 356 to 456.
    GameObject& prizes = L::Fill(root, "PrizeText");
    card.prizeTextParent = &prizes;
    card.prizeLabel = &L::AddText(L::Place(prizes, "PrizeLabel", {0.5f, 1}, {900, 44}, {0, -176}), "TO WIN", 34,
                                  L::Paper.WithAlpha(0.75f), true);
    card.prizeTextLayers.push_back(
        &L::AddText(L::Place(prizes, "Prize", {0.5f, 1}, {940, 130}, {0, -222}), "", 81, L::Paper, true));
    // Index 0 is the layer pushed just above, provided the list was empty before.
    card.prizeTextLayers[0]->SetWrap(true);
    card.consolationPrize = &L::AddText(L::Place(prizes, "RunnersUp", {0.5f, 1}, {920, 100}, {0, -356}), "", 33,
                                        L::Paper, true);
    card.consolationPrize->SetWrap(true);

    GameObject& schedule = L::Place(root, "NextGameParent", {0.5f, 0}, {900, 70}, {0, 20});
    card.nextGameParent = &schedule;
    card.nextGame = &L::AddText(schedule, "", 40, Accent, true);

    // The badge is 64 high and sits 23 below the top, so it is centred in the 110 bar. It reaches
    // from 135 to 335 off the right edge and so overlaps the info button; with its raycast off, a
    // tap there can still reach the button.
    GameObject& liveNow = L::Place(root, "LiveNow", {1, 1}, {200, 64}, {-135, -23});
    L::AddImage(liveNow, Engine::GeneratedArt::Panel(PanelStyle::ButtonLight), L::Paper).SetRaycastTarget(false);
    L::AddText(L::Fill(liveNow, "Label"), "LIVE NOW", 32, LiveRed, true);
    card.liveNow = &liveNow;

    GameObject& tap = L::Place(root, "TapToPlay", {0.5f, 0}, {760, 96}, {0, 18});
    card.playGameButton = &AddButton(tap, PanelStyle::ButtonPrimary, "TAP TO PLAY", L::Paper, L::ButtonSize);
    card.tapToPlay = &tap;

    // The cover of a sponsored contest over the whole card below the title bar, with its own time line.
    GameObject& sponsored = L::Fill(root, "SponsoredGame");
    card.sponsoredGame = &sponsored;
    GameObject& cover = L::Fill(sponsored, "Cover");
    // The last margin keeps the top 110 units free for the sponsored title bar.
    cover.GetRectTransform()->Stretch(0, 0, 0, 110);
    card.sponsoredBg = &cover.AddComponent<Engine::RawImage>();
    // The picture lies over the play button, so it takes no raycasts and lets taps through to it.
    card.sponsoredBg->SetRaycastTarget(false);
    GameObject& sponsoredTitle = L::Place(sponsored, "Title", {0.5f, 1}, {CardWidth, 110});
    L::AddImage(sponsoredTitle, Engine::GeneratedArt::Panel(PanelStyle::ButtonSecondary)).SetRaycastTarget(false);
    GameObject& sponsoredName = L::Fill(sponsoredTitle, "Name");
    sponsoredName.GetRectTransform()->Stretch(40, 0, 240, 0);
    card.titleNameForSponsoredGame =
        &L::AddText(sponsoredName, "", L::BodySize, L::Paper, true, Engine::TextAnchor::MiddleLeft);
    GameObject& sponsoredTime = L::Place(sponsored, "Time", {0.5f, 0}, {CardWidth, 80});
    L::AddImage(sponsoredTime, nullptr, L::Dim).SetRaycastTarget(false);
    card.sponsoredGameTime = &L::AddText(sponsoredTime, "", 40, Accent, true);
    // The sponsored bar covers the plain title bar and its buttons, so it needs a pair of its own.
    // They use the same offsets as the plain pair, so the buttons stay in place when the look
    // changes.
    card.moreInfoFromSponsoredGameButton = &AddRoundButton(sponsoredTitle, "MoreInfo", {-150, -13}, "i");
    card.unsubscribeButtonInSponsoredGame = &AddRoundButton(sponsoredTitle, "Unsubscribe", {-40, -13}, "\u2715");

    card.moreInfoButton = &AddRoundButton(title, "MoreInfo", {-150, -13}, "i");
    card.unsubscribeButton = &AddRoundButton(title, "Unsubscribe", {-40, -13}, "\u2715");
    // The badge was made before the sponsored cover and would lie under it. Moving it to the end
    // puts it above that cover too, so keep this the last step.
    liveNow.SetAsLastSibling();
}
}  // namespace

// BuildCard is passed on as the builder of the prefab, so a change to the layout of a card belongs
// there.
Engine::PrefabPtr PrivateContestScreens::CardTemplate() {
    return Engine::MakePrefab("PrivateGameCard", Engine::TransformKind::Rect, BuildCard);
}

// Call it once for a list: it adds a column layout and a size fitter to the caller's object. The
// bar, the strip and the scroll are stored as pointers without a check, so they have to live as
// long as the view. In the result the factory is shared, while the view belongs to the page's
// tree.
PrivateContestScreens::Objects PrivateContestScreens::Build(GameObject& page, GameObject& list, Engine::ScrollRect& pageScroll,
                                                            GameObject* bottomBar, Engine::Component* pageStrip) {
    Objects objects;
    objects.factory = std::make_shared<PrivateGameDisplayer::Factory>(CardTemplate());
    GameObject& section = L::Fill(page, "PrivateContestsPopups");
    auto& view = section.AddComponent<JoinPrivateContestView>();
    objects.view = &view;
    view.bottomDashboardBar = bottomBar;
    view.horizontalScroll = pageStrip;

    // The list is a column of the page's own vertical scroll, under the public contest.
    GameObject& content = list;
    auto& column = content.AddComponent<Engine::VerticalLayoutGroup>();
    column.SetPadding({40, 40, 30, 60});
    column.SetSpacing(36);
    column.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // Children keep their own sizes, which is why the cards, the info box and the footer are given
    // explicit ones.
    column.SetChildControl(false, false);
    column.SetChildForceExpand(false, false);
    // The height follows the content, so the page's scroll range grows with each card; the width
    // stays as the caller set it.
    content.AddComponent<Engine::ContentSizeFitter>().SetFit(Engine::ContentSizeFitter::Fit::Unconstrained,
                                                              Engine::ContentSizeFitter::Fit::PreferredSize);
    view.scrollRect = &pageScroll;
    // The same object that holds the info box and the footer, so the cards share one column with
    // them.
    view.subscribedGamesRoot = &content.GetTransform();

    GameObject& info = L::Place(content, "InfoBox", {0.5f, 1}, {CardWidth, 200});
    info.AddComponent<Engine::LayoutElement>().SetPreferred(CardWidth, 200);
    L::AddImage(info, Engine::GeneratedArt::Panel(PanelStyle::Panel)).SetRaycastTarget(false);
    L::AddText(L::Place(info, "Title", {0.5f, 1}, {920, 70}, {0, -18}), "PRIVATE CONTESTS", L::BodySize, L::Ink, true);
    auto& infoText = L::AddText(L::Place(info, "Text", {0.5f, 0}, {920, 100}, {0, 16}),
                                "Enter the code from your club or venue to play its own contests.", 34, L::Muted);
    infoText.SetWrap(true);
    view.infoBoxOnTopOfTheList = info.GetRectTransform();

    // Below the cards: the note for an empty list and the button for a new code, in one block that stays last
    // (the cards go in after the info box, and the button's own place counts inside this block).
    GameObject& footer = L::Place(content, "Footer", {0.5f, 1}, {CardWidth, 0});
    // The footer is placed with a height of 0 and gets its real one from the fitter below: 130 for
    // the note, 20 of spacing and 160 for the button make 310, or 160 when the note is inactive.
    auto& footerColumn = footer.AddComponent<Engine::VerticalLayoutGroup>();
    footerColumn.SetSpacing(20);
    footerColumn.SetChildControl(false, false);
    footerColumn.SetChildForceExpand(false, false);
    footerColumn.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    footer.AddComponent<Engine::ContentSizeFitter>().SetFit(Engine::ContentSizeFitter::Fit::Unconstrained,
                                                             Engine::ContentSizeFitter::Fit::PreferredSize);
    GameObject& empty = L::Place(footer, "NoJoinedGames", {0.5f, 1}, {CardWidth, 130});
    empty.AddComponent<Engine::LayoutElement>().SetPreferred(CardWidth, 130);
    L::AddText(empty, "No private contests yet", L::BodySize, L::Paper.WithAlpha(0.8f), true);
    view.noJoinedGamesIcon = &empty;
    GameObject& add = L::Place(footer, "JoinNewGameButton", {0.5f, 1}, {CardWidth, 160});
    add.AddComponent<Engine::LayoutElement>().SetPreferred(CardWidth, 160);
    view.joinNewGameButton = &AddButton(add, PanelStyle::ButtonLight, "+ ENTER A CONTEST CODE", DeepBlue, L::ButtonSize);

    // The entry-code popup over the whole page.
    GameObject& popup = L::Fill(section, "EntryCodePopup");
    auto& tile = popup.AddComponent<Delivery::PopupTile>();
    // The group sits on the popup's root and so covers the dim and the tile with one alpha.
    // tileTransform below is the panel alone, so the tile can move while the dim stays where it
    // is.
    tile.canvasGroup = &popup.AddComponent<Engine::CanvasGroup>();
    L::AddImage(L::Fill(popup, "Dim"), nullptr, L::Dim);
    // Anchored to the bottom edge, so the title and the code field hang from the tile's top while
    // the two buttons stand on its bottom. The field ends 360 below the top, which is 460 above
    // the bottom, and the join button reaches up to 390.
    GameObject& panel = L::Place(popup, "Tile", {0.5f, 0}, {1080, 820});
    L::AddImage(panel, Engine::GeneratedArt::Panel(PanelStyle::Panel));
    tile.tileTransform = panel.GetRectTransform();
    L::AddText(L::Place(panel, "Title", {0.5f, 1}, {900, 100}, {0, -50}), "Enter your contest code", L::TitleSize,
               L::Ink, true);

    GameObject& field = L::Place(panel, "Code", {0.5f, 1}, {560, 170}, {0, -190});
    auto& fieldFace = L::AddImage(field, Engine::GeneratedArt::Panel(PanelStyle::Field));
    auto& input = field.AddComponent<Engine::InputField>();
    input.SetTargetGraphic(&fieldFace);
    // Accepts letters and digits, in line with the hint A1B2. Text and hint share their box and
    // size, so the code appears right where the hint stood.
    input.SetContentType(Engine::InputField::ContentType::Alphanumeric);
    input.SetTextComponent(&L::AddText(L::Fill(field, "Text", 10), "", 110, L::Ink, true));
    input.SetPlaceholder(&L::AddText(L::Fill(field, "Placeholder", 10), "A1B2", 110, L::Muted.WithAlpha(0.35f), true));
    view.entryCodeInput = &input;

    GameObject& join = L::Place(panel, "JoinNowButton", {0.5f, 0}, {760, 160}, {0, 230});
    auto& joinImage = L::AddImage(join, Engine::GeneratedArt::Panel(PanelStyle::ButtonPrimary));
    auto& joinButton = join.AddComponent<Delivery::UIButtonState>();
    joinButton.SetTargetGraphic(&joinImage);
    view.joinNowText = &L::AddText(L::Fill(join, "Label", 8), "JOIN NOW", L::ButtonSize, L::Paper, true);
    // The view and the button hold the same text object: a wording set through the view and a
    // colour set by the button act on one label.
    joinButton.targetText = view.joinNowText;
    joinButton.onColor = L::Paper;
    // The off colour is the on colour at half strength, so the label looks faded but keeps its
    // place.
    joinButton.offColor = L::Paper.WithAlpha(0.5f);
    view.joinNowButton = &joinButton;
    // A child of the join button, centred over its label, with the raycast off so that it does not
    // take the button's taps.
    GameObject& spinner = L::Place(join, "Spinner", Centre, {100, 100});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(PanelStyle::Circle), Accent).SetRaycastTarget(false);
    view.spinner = &spinner.AddComponent<Delivery::UISpinner>();

    GameObject& cancel = L::Place(panel, "CancelButton", {0.5f, 0}, {760, 120}, {0, 80});
    view.cancelButtonPopUp = &AddButton(cancel, PanelStyle::ButtonLight, "Cancel", DeepBlue, L::BodySize);
    view.joinGamePopup = &tile;
    return objects;
}

}  // namespace Korvane::Scenes
