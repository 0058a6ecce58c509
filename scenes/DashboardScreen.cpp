/*
 * Builds the dashboard view: a header over a sideways strip of four pages, of which just the
 * contests page is filled here, plus the prize-details panel on a canvas of its own. The helper
 * functions create objects and store pointers to them in the view and its displayers, which later
 * set texts and switch parts on and off. Several parts share one place and rely on that switching,
 * so those that must not show at first are made inactive here. Build returns the pages, the
 * private list and the scroll view for the screens that are added afterwards.
 */
#include "scenes/DashboardScreen.h"

#include <string>

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/lists/ScrollRectNested.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "frame/delivery/views/AnimatedViewFade.h"
#include "frame/delivery/views/UISegue.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "home/delivery/DashboardView.h"
#include "home/delivery/LastWinnerDisplayer.h"
#include "home/delivery/LiveGameDisplayer.h"
#include "home/delivery/PrizeDetailsDisplayer.h"
#include "home/delivery/ShowPendingPrizeClaimBadge.h"
#include "home/delivery/UrlButton.h"
#include "home/delivery/UserDisplayer.h"
#include "home/delivery/WinningsDisplayer.h"
#include "scenes/DashboardScene.h"
#include "scenes/PrizeScreens.h"
#include "scenes/PrivateClaimScreens.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {

using Delivery::Views::DashboardView;
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

constexpr Engine::Color Accent = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color CardNormal = Engine::Color::FromBytes(0x52, 0x3F, 0xC8);
constexpr Engine::Color CardLive = Engine::Color::FromBytes(0xE8, 0x3A, 0x5C);
// Has to be higher than the dashboard camera's depth, or the panel would be drawn beneath it.
constexpr float PrizeDetailsDepth = 5;

// Enters an object in the dashboard's list of animated elements, with the canvas group added ahead
// of the fade. The page strip and the header go through here; a new top-level piece that skips it
// stays put when the others animate.
GameObject& Part(DashboardView& view, GameObject& object) {
    object.AddComponent<Engine::CanvasGroup>();
    view.animatedElements.emplace_back(&object.AddComponent<Delivery::Views::AnimatedViewFade>());
    return object;
}

// Turns an object that is already placed into a button, so the caller keeps the object for
// positioning, hiding or adding further components.
Engine::Button& AddButton(GameObject& object, Engine::PanelStyle style, const std::string& text, Engine::Color ink,
                          float size = L::ButtonSize) {
    auto& image = L::AddImage(object, Engine::GeneratedArt::Panel(style));
    auto& button = object.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    L::AddText(L::Fill(object, "Label", 8), text, size, ink, true);
    return button;
}

// A placed text that wraps within `size`. The position is an offset from the anchor point, so for
// a top anchor a y of -290 lies 290 below the parent's top edge.
Engine::Text& Label(GameObject& parent, const char* name, Vector2 anchor, Vector2 size, Vector2 position,
                    const std::string& text, float fontSize, Engine::Color colour, bool bold = false) {
    auto& label = L::AddText(L::Place(parent, name, anchor, size, position), text, fontSize, colour, bold);
    label.SetWrap(true);
    return label;
}

// The target must be a view of the dashboard scene, since that path is fixed here.
Delivery::Views::UISegue& AddSegue(GameObject& view, const char* name, const char* target) {
    auto& segue = view.CreateChild(name).AddComponent<Delivery::Views::UISegue>();
    segue.TargetViewId = target;
    segue.TargetViewScene = {DashboardScene::ScenePath};
    segue.animatedTransition = true;
    segue.animatedTransitionType = Delivery::Views::AnimatedTransitionType::fade;
    return segue;
}

// The avatar, the title and the rank button over the page strip.
void BuildHeader(DashboardView& view, GameObject& content) {
    GameObject& header = Part(view, L::Place(content, "Header", {0.5f, 1}, {1080, DashboardScreen::HeaderHeight}));
    // Spreads the header over the parent's full width. With the anchors at both sides, a size
    // delta of 0 in x means exactly as wide as the parent, so the 1080 given to Place no longer
    // counts. The anchors coincide in y, so there the delta is the height itself.
    header.GetRectTransform()->SetAnchors({0, 1}, {1, 1});
    header.GetRectTransform()->SetSizeDelta({0, DashboardScreen::HeaderHeight});
    GameObject& avatarObject = L::Place(header, "Avatar", {0, 0.5f}, {170, 170}, {60, 0});
    // A margin of -8 makes the ring larger than the avatar, 186 against 170. It is created before
    // the picture so that it lies behind it and only the rim shows.
    L::AddImage(L::Fill(avatarObject, "Frame", -8), Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent)
        .SetRaycastTarget(false);
    GameObject& picture = L::Fill(avatarObject, "Picture");
    auto& avatar = picture.AddComponent<Engine::RawImage>();
    // A generated picture fills the place until another texture is set through view.avatar.
    avatar.SetTexture(Engine::GeneratedArt::Avatar(0));
    picture.AddComponent<Delivery::UIAvatarFitter>();
    view.avatar = &avatar;
    // The dots that flag a prize to act on: the public one and the private one.
    auto& badges = avatarObject.AddComponent<Delivery::ShowPendingPrizeClaimBadge>();
    // The two dots sit on different corners, top right and bottom right, and differ in colour, so
    // both can show at once.
    GameObject& publicBadge = L::Place(avatarObject, "PublicPrizeBadge", {1, 1}, {46, 46}, {6, 6});
    L::AddImage(publicBadge, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    GameObject& privateBadge = L::Place(avatarObject, "PrivatePrizeBadge", {1, 0}, {46, 46}, {6, -6});
    L::AddImage(privateBadge, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), CardLive).SetRaycastTarget(false);
    badges.badgeForPublic = &publicBadge;
    badges.badgeForPrivate = &privateBadge;
    // Both dots start hidden; the badge component holds the pointers needed to switch them on.
    publicBadge.SetActive(false);
    privateBadge.SetActive(false);
    L::AddText(L::Place(header, "Title", {0.5f, 0.5f}, {520, 120}), "KORVANE", 84, L::Paper, true);
    GameObject& rank = L::Place(header, "PlayerPositionButton", {1, 0.5f}, {230, 110}, {-50, 0});
    view.playerPositionButton = &AddButton(rank, Engine::PanelStyle::ButtonLight, "MY RANK", L::Ink, 38);
}

// The last public winner, below the card.
Delivery::Dashboard::LastWinnerDisplayer& BuildLastWinner(GameObject& page) {
    // Continues the page's column of blocks. Measured from the top, the banner takes 10 to 190,
    // the card 210 to 1050 and this strip 1070 to 1280, with 20 between them; a change to one
    // height means moving those below it. The whole must also fit
    // DashboardScreen::PublicBlockHeight.
    GameObject& strip = L::Place(page, "LastWinner", {0.5f, 1}, {960, 210}, {0, -1070});
    L::AddImage(strip, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
    auto& group = strip.AddComponent<Engine::CanvasGroup>();
    GameObject& userObject = L::Fill(strip, "User");
    auto& user = userObject.AddComponent<Delivery::General::UserDisplayer>();
    GameObject& picture = L::Place(userObject, "Avatar", {0, 0.5f}, {150, 150}, {40, 0});
    user.avatar = &picture.AddComponent<Engine::RawImage>();
    Label(strip, "Caption", {0, 1}, {560, 60}, {220, -22}, "LAST WINNER", 34, Accent, true)
        .SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The texts start at x 220: the avatar ends at 40 + 150 = 190, which leaves a gap of 30.
    user.userName = &Label(userObject, "Name", {0, 0.5f}, {560, 70}, {220, 0}, "", 46, L::Paper, true);
    user.userName->SetAlignment(Engine::TextAnchor::MiddleLeft);
    auto& prize = Label(strip, "Prize", {0, 0}, {700, 60}, {220, 22}, "", 36, L::Paper.WithAlpha(0.8f));
    prize.SetAlignment(Engine::TextAnchor::MiddleLeft);
    auto& displayer = strip.AddComponent<Delivery::Dashboard::LastWinnerDisplayer>();
    displayer.user = &user;
    displayer.winnerPrize = &prize;
    // Lets the displayer change the opacity of the whole strip at once.
    displayer.canvasGroup = &group;
    return displayer;
}

// The won-prize banner at the top of the contests page; a tap leads to the claim screen.
Delivery::Dashboard::WinningsDisplayer& BuildBanner(DashboardView& view, GameObject& page) {
    GameObject& banner = L::Place(page, "Winnings", {0.5f, 1}, {960, 180}, {0, -10});
    auto& image = L::AddImage(banner, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    auto& button = banner.AddComponent<Delivery::UIButton>();
    button.SetTargetGraphic(&image);
    // The callback holds a reference to the view, so it is guarded by the view's lifetime.
    button.OnClick().Subscribe(view.Life().Guard([&view](const Engine::Unit&) { view.BnClaimWinnings(); }));
    auto& winnings = banner.AddComponent<Delivery::Dashboard::WinningsDisplayer>();
    // The weekly and the contest icon lie on the same spot, and neither is switched off here. The
    // displayer gets both pointers so that it can show the one that fits the prize.
    GameObject& weekly = L::Place(banner, "WeeklyWinner", {0, 0.5f}, {140, 140}, {30, 0});
    L::AddImage(weekly, Engine::GeneratedArt::RankBadge(true)).SetRaycastTarget(false);
    GameObject& contest = L::Place(banner, "ContestWinner", {0, 0.5f}, {140, 140}, {30, 0});
    L::AddImage(contest, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    L::AddText(L::Fill(contest, "Mark"), "!", 90, L::Ink, true);
    winnings.weeklyWinner = &weekly;
    winnings.contestWinner = &contest;
    winnings.winningsPrize = &Label(banner, "Title", {0, 1}, {700, 60}, {200, -28}, "YOU WON A PRIZE!", 38, Accent, true);
    winnings.winningsPrize->SetAlignment(Engine::TextAnchor::MiddleLeft);
    winnings.prizeStatusText = &Label(banner, "Status", {0, 0}, {700, 80}, {200, 24}, "", 52, L::Paper, true);
    winnings.prizeStatusText->SetAlignment(Engine::TextAnchor::MiddleLeft);
    // The banner takes no part in the page until it is activated. The blocks below are placed by
    // fixed offsets, so its room stays empty and nothing moves when it appears.
    banner.SetActive(false);
    return winnings;
}

// The card of the next public contest, with its spinner, the banner and the last winner.
Delivery::Dashboard::LiveGameDisplayer& BuildContestsPage(DashboardView& view, GameObject& page) {
    // The banner goes directly on the page, beside the card's holder, so it can be shown or hidden
    // independently of the card.
    view.winnings = &BuildBanner(view, page);

    GameObject& holder = L::Fill(page, "ContestCard");
    auto& displayer = holder.AddComponent<Delivery::Dashboard::LiveGameDisplayer>();
    displayer.dashboardView = &view;

    // A child of the holder and not of the card, so it can turn while the card is hidden. Its
    // centre is 560 + 65 = 625 below the top, close to the card's own centre at 210 + 420 = 630.
    GameObject& spinner = L::Place(holder, "Spinner", {0.5f, 1}, {130, 130}, {0, -560});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Accent).SetRaycastTarget(false);
    displayer.viewSpinner = &spinner.AddComponent<Delivery::UISpinner>();

    GameObject& card = L::Place(holder, "Card", {0.5f, 1}, {960, 840}, {0, -210});
    displayer.card = &card;
    // The card has two full-size backgrounds, normal and live. Changing the look means switching
    // objects, not recolouring one.
    GameObject& normalBg = L::Fill(card, "NormalBg");
    L::AddImage(normalBg, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel), CardNormal).SetRaycastTarget(false);
    displayer.normalBg = &normalBg;
    GameObject& liveBg = L::Fill(card, "LiveBg");
    L::AddImage(liveBg, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel), CardLive).SetRaycastTarget(false);
    displayer.liveBg = &liveBg;
    displayer.normalDust = &L::Fill(card, "NormalDust");
    displayer.liveDust = &L::Fill(card, "LiveDust");

    // Groups the caption, the prize name and the runners-up line, so that they can be hidden with
    // one switch.
    GameObject& prizes = L::Fill(card, "Prizes");
    displayer.prizeTextParent = &prizes;
    GameObject& caption = L::Place(prizes, "PrizeLabel", {0.5f, 0.5f}, {800, 70}, {0, 195});
    L::AddText(caption, "TODAY'S TOP PRIZE", 40, L::Paper.WithAlpha(0.85f), true);
    displayer.prizeLabel = caption.GetRectTransform();
    // The screen sets the prize name's and the runners-up line's positions per kind of prize; each sits in a
    // slot of its own so that those positions never overlap.
    GameObject& nameSlot = L::Place(prizes, "PrizeNameSlot", {0.5f, 0.5f}, {880, 10}, {0, 100});
    // The prize name is drawn twice: layer 0 is the dark shadow and, being created first, lies
    // behind layer 1. Both must always get the same text, or the shadow no longer matches.
    for (int layer = 0; layer < 2; ++layer) {
        auto& text = Label(nameSlot, layer == 0 ? "PrizeShadow" : "Prize", {0.5f, 0.5f}, {880, 230}, {0, -60}, "", 81,
                           layer == 0 ? Engine::Color::FromBytes(0x2B, 0x1D, 0x7A) : L::Paper, true);
        text.SetAutoSize(true, 30);
        displayer.prizeTextLayers.push_back(&text);
    }
    // Each list follows the order of prizeTextLayers: the shadow's colour first, then the front's.
    // The text prize repeats the colours given to the layers above.
    displayer.cashPrizeGradients = {Engine::Color::FromBytes(0x8A, 0x5A, 0x00), Accent};
    displayer.textPrizeGradients = {Engine::Color::FromBytes(0x2B, 0x1D, 0x7A), L::Paper};
    GameObject& runnersUpSlot = L::Place(prizes, "RunnersUpSlot", {0.5f, 0.5f}, {880, 10}, {0, -60});
    displayer.consolationPrize = &Label(runnersUpSlot, "RunnersUp", {0.5f, 0.5f}, {880, 130}, {0, -120}, "", 33, L::Paper);

    GameObject& nextGameParent = L::Place(card, "NextGame", {0.5f, 0}, {880, 90}, {0, 40});
    L::AddImage(nextGameParent, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
    displayer.nextGameParent = &nextGameParent;
    // The text is a child of its bar, so hiding nextGameParent hides both.
    displayer.nextGame = &L::AddText(L::Fill(nextGameParent, "Text", 6), "", 40, L::Paper, true);

    // The sponsored look covers the whole card and brings its own time bar and info button, placed
    // exactly where the card's ordinary ones are. One set is meant to replace the other, so a
    // change of position belongs in both places.
    GameObject& sponsored = L::Fill(card, "Sponsored");
    // Starts without a picture; it is reached through this pointer when there is one to show.
    displayer.sponsoredBg = &L::AddImage(sponsored, nullptr);
    displayer.sponsoredBg->SetRaycastTarget(false);
    GameObject& sponsoredTime = L::Place(sponsored, "Time", {0.5f, 0}, {880, 90}, {0, 40});
    L::AddImage(sponsoredTime, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark)).SetRaycastTarget(false);
    displayer.sponsoredGameTime = &L::AddText(L::Fill(sponsoredTime, "Text", 6), "", 40, L::Paper, true);
    GameObject& sponsoredInfo = L::Place(sponsored, "InfoButton", {1, 1}, {110, 110}, {-30, -30});
    displayer.sponsoredInfoButton = &AddButton(sponsoredInfo, Engine::PanelStyle::Circle, "i", L::Ink, 60);
    displayer.sponsoredGame = &sponsored;
    // Off at first, so the card begins with its ordinary content.
    sponsored.SetActive(false);

    // Created after the sponsored block, so it lies above it at the same corner and has to be
    // hidden for the sponsored button to be reached.
    GameObject& info = L::Place(card, "InfoButton", {1, 1}, {110, 110}, {-30, -30});
    displayer.infoButton = &AddButton(info, Engine::PanelStyle::Circle, "i", L::Ink, 60);

    GameObject& liveNow = L::Place(card, "LiveNow", {0, 1}, {260, 80}, {30, -40});
    L::AddImage(liveNow, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonLight)).SetRaycastTarget(false);
    L::AddText(L::Fill(liveNow, "Text", 4), "LIVE NOW", 40, CardLive, true);
    displayer.liveNow = &liveNow;
    // The join button belongs to the dashboard; it is only there while the card is live.
    GameObject& tapToPlay = L::Place(card, "TapToPlay", {0.5f, 0}, {700, 150}, {0, 40});
    // The button and the next-game bar both start 40 above the card's lower edge: the bar reaches
    // up to 130 and the button to 190. They overlap, so just one of them should be visible.
    view.joinLiveGameButton = &AddButton(tapToPlay, Engine::PanelStyle::ButtonLight, "TAP TO PLAY", CardLive, 60);
    displayer.tapToPlay = &tapToPlay;
    // The card starts in its normal look.
    for (GameObject* live : {&liveBg, displayer.liveDust, &liveNow, &tapToPlay}) live->SetActive(false);

    // Placed on the page and not in the card, so the last winner stays when the card is hidden.
    displayer.lastWinnerDisplayer = &BuildLastWinner(page);
    return displayer;
}

// Page 0 scrolls vertically as one column under the header and over the section bar: the public block (the
// won-prize banner, the card and the last winner) and below it the private contests, whose list grows with
// every subscribed contest. A sideways drag on it still turns the pages.
struct ContestsColumn {
    // Fixed in height, so what is built into it can be placed by plain offsets from its top.
    GameObject* publicBlock = nullptr;
    GameObject* privateList = nullptr;
    // Handed on through Build's result, since the private contest screens need it too.
    Delivery::ScrollRectNested* scroll = nullptr;
};
// Makes a masked viewport with one content object inside it, which stacks the two blocks from the
// top down. The strip and its pager are passed in because sideways drags that start on this scroll
// view must reach them.
ContestsColumn BuildContestsColumn(GameObject& page, Engine::ScrollRect& strip, Engine::PageSnapScrollView& pager) {
    GameObject& viewport = L::Fill(page, "ContestsScroll");
    // The page is as high as the whole screen, so the viewport keeps the section bar's height free
    // at the bottom and the header's at the top.
    viewport.GetRectTransform()->Stretch(0, DashboardScreen::SectionBarHeight, 0, DashboardScreen::HeaderHeight);
    // An invisible image that gives touches something to hit, so a drag that starts in a gap
    // between the blocks scrolls as well.
    L::AddImage(viewport, nullptr, Engine::Color::Clear());
    viewport.AddComponent<Engine::RectMask>();
    auto& scroll = viewport.AddComponent<Delivery::ScrollRectNested>();
    scroll.SetHorizontal(false);
    scroll.SetVertical(true);
    // The strip receives the sideways movement, while the pager hears where such a drag begins and
    // ends so that it can settle on a page.
    scroll.parentScrollRect = &strip;
    scroll.horizontalScrollSnapBegin = &pager;
    scroll.horizontalScrollSnapEnd = &pager;
    GameObject& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    // Anchored and pivoted at the top, so the content grows downwards as its height rises from 0
    // and its upper edge stays in place.
    content.GetRectTransform()->AnchorAt({0.5f, 1}, {1080, 0}, {}, Vector2{0.5f, 1});
    auto& column = content.AddComponent<Engine::VerticalLayoutGroup>();
    column.SetChildAlignment(Engine::TextAnchor::UpperCenter);
    // The layout only stacks the children and leaves their sizes alone; each block has to bring
    // its own width and height.
    column.SetChildControl(false, false);
    column.SetChildForceExpand(false, false);
    // The height follows the blocks while the width stays 1080. A private list 600 high, for
    // example, makes the content PublicBlockHeight + 600 high.
    content.AddComponent<Engine::ContentSizeFitter>().SetFit(Engine::ContentSizeFitter::Fit::Unconstrained,
                                                              Engine::ContentSizeFitter::Fit::PreferredSize);
    scroll.SetViewport(viewport.GetRectTransform());
    scroll.SetContent(content.GetRectTransform());

    ContestsColumn built;
    built.scroll = &scroll;
    built.publicBlock = &L::Place(content, "PublicContest", {0.5f, 1}, {1080, DashboardScreen::PublicBlockHeight});
    // Tells the layout the same size that the rect was given a line earlier; the two must be
    // changed together.
    built.publicBlock->AddComponent<Engine::LayoutElement>().SetPreferred(1080, DashboardScreen::PublicBlockHeight);
    // The private list: its own column, which the private contest screens fill (headed by the private prize's
    // banner).
    built.privateList = &L::Place(content, "PrivateContests", {0.5f, 1}, {1080, 0});
    return built;
}

// The prize-details panel: over the dashboard on a canvas of its own, so that it takes touches while the
// dashboard has animated out for it.
Delivery::Views::PrizeDetailsDisplayer& BuildPrizeDetails(Engine::Scene& scene, DashboardView& view,
                                                          Delivery::Dashboard::LiveGameDisplayer& card) {
    GameObject& root = scene.CreateRoot("PrizeDetails");
    root.AddComponent<Engine::Camera>().SetDepth(PrizeDetailsDepth);
    GameObject& canvasObject = root.CreateChild("Canvas", Engine::TransformKind::Rect);
    canvasObject.AddComponent<Engine::Canvas>();
    canvasObject.AddComponent<Engine::CanvasScaler>().SetReferenceResolution({1080, 1920});
    auto& holder = canvasObject.AddComponent<Engine::CanvasGroup>();
    // Without input at first: otherwise the closed panel, which lies over the dashboard, would
    // catch touches meant for it.
    holder.SetInteractable(false);
    holder.SetBlocksRaycasts(false);
    canvasObject.AddComponent<Engine::GraphicRaycaster>();
    // Created before the panel so that it lies behind it. It is left as a touch target, so while
    // the panel is open it catches taps beside it.
    L::AddImage(L::Fill(canvasObject, "Dim"), nullptr, L::Dim);

    GameObject& panel = L::Fill(canvasObject, "Panel");
    // At the reference size of 1080 by 1920 this leaves a panel 980 wide and 1520 high; the
    // offsets below count from its top or bottom edge.
    panel.GetRectTransform()->Stretch(50, 200, 50, 200);
    L::AddImage(panel, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    auto& details = canvasObject.AddComponent<Delivery::Views::PrizeDetailsDisplayer>();
    details.holder = &holder;
    details.layoutGroup = panel.GetRectTransform();

    const Vector2 top{0.5f, 1};
    L::AddText(L::Place(panel, "Title", top, {900, 110}, {0, -40}), "PRIZES", L::TitleSize + 10, L::Ink, true);
    GameObject& bar = L::Place(panel, "NextGameBar", top, {880, 90}, {0, -160});
    L::AddImage(bar, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonSecondary)).SetRaycastTarget(false);
    details.NextGameText = &L::AddText(L::Fill(bar, "Text", 6), "", 40, L::Paper, true);
    details.nextGameBarParent = &bar;
    // Lies exactly on the next-game bar. It starts hidden, so the next game's text is what shows
    // until the two are exchanged.
    GameObject& countdownBar = L::Place(panel, "CountdownBar", top, {880, 90}, {0, -160});
    L::AddImage(countdownBar, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonSecondary)).SetRaycastTarget(false);
    details.countdown = &L::AddText(L::Fill(countdownBar, "Text", 6), "", 48, L::Paper, true);
    details.countdownParent = &countdownBar;
    countdownBar.SetActive(false);

    Label(panel, "FirstPlace", top, {880, 60}, {0, -290}, "1ST PLACE", 38, L::Muted, true);
    // FirstPlacePrice is a list of texts and gets just this one entry here; ConsolationPrice below
    // is filled the same way.
    details.FirstPlacePrice.push_back(&Label(panel, "FirstPrize", top, {880, 120}, {0, -360}, "", 64, L::Ink, true));
    details.FirstPlaceDescription = &Label(panel, "FirstDescription", top, {880, 130}, {0, -470}, "", 36, L::Muted);
    GameObject& mainDivider = L::Place(panel, "MainDivider", top, {700, 6}, {0, -580});
    L::AddImage(mainDivider, nullptr, L::Muted.WithAlpha(0.4f)).SetRaycastTarget(false);
    // The dividers are handed over too, so that a section can be hidden together with its line.
    details.mainDivider = &mainDivider;
    details.RunnersUpLabel = &Label(panel, "RunnersUp", top, {880, 60}, {0, -640}, "", 38, L::Muted, true);
    details.ConsolationPrice.push_back(&Label(panel, "Consolation", top, {880, 100}, {0, -710}, "", 54, L::Ink, true));
    details.ConsolationDescription =
        &Label(panel, "ConsolationDescription", top, {880, 120}, {0, -810}, "", 36, L::Muted);
    GameObject& consolDivider = L::Place(panel, "ConsolationDivider", top, {700, 6}, {0, -910});
    L::AddImage(consolDivider, nullptr, L::Muted.WithAlpha(0.4f)).SetRaycastTarget(false);
    details.consolDivider = &consolDivider;

    const Vector2 bottom{0.5f, 0};
    // With a width of 420 and centres at -220 and 220, the two buttons span -430 to -10 and 10 to
    // 430, which leaves 20 between them.
    GameObject& terms = L::Place(panel, "Terms", bottom, {420, 100}, {-220, 220});
    AddButton(terms, Engine::PanelStyle::ButtonLight, "TERMS", L::Ink, 38);
    // Goes on the same object after AddButton, so the button component is already there.
    details.TermsAndConditionsButton = &terms.AddComponent<Delivery::General::UrlButton>();
    GameObject& more = L::Place(panel, "ReadMore", bottom, {420, 100}, {220, 220});
    AddButton(more, Engine::PanelStyle::ButtonLight, "READ MORE", L::Ink, 38);
    details.ReadMoreAboutThePrize = &more.AddComponent<Delivery::General::UrlButton>();
    GameObject& back = L::Place(panel, "Back", bottom, {600, 130}, {0, 50});
    auto& backButton = AddButton(back, Engine::PanelStyle::ButtonPrimary, "BACK", L::Paper);
    details.backButton = &backButton;
    // The card and the panel share this one back button, so both can react to the same tap. The
    // card also gets the panel itself, which it needs to fill and open it.
    card.backFromDetailsButton = &backButton;
    card.prizeDetailsDisplayer = &details;
    (void)view;
    return details;
}

}  // namespace

// Builds from the back to the front and from the inside out: the strip with its pages, the header
// over it, the contests column, and then the panels and prize screens that link to these.
DashboardScreen::Objects DashboardScreen::Build(Engine::Scene& scene,
                                                const Delivery::Views::UIStoryboardConfigurationPtr& configuration) {
    Objects objects;
    Delivery::Views::ViewScaffold<DashboardView> scaffold(scene.CreateRoot(ViewName), configuration, 1);
    DashboardView& view = scaffold.GetView();
    objects.view = &view;
    GameObject& content = scaffold.Content();

    // The page strip: under the header and over the section bar the pages show; each page is one screen wide
    // and whole, so that its own file can keep the header's and the bar's room free.
    GameObject& strip = Part(view, L::Fill(content, "NavScroll"));
    // Clips the strip, so that the neighbouring pages don't show outside it.
    strip.AddComponent<Engine::RectMask>();
    auto& scroll = strip.AddComponent<Engine::ScrollRect>();
    // Only sideways here; vertical scrolling belongs to the scroll views inside the pages.
    scroll.SetVertical(false);
    GameObject& pages = strip.CreateChild("Pages", Engine::TransformKind::Rect);
    auto* pagesRect = pages.GetRectTransform();
    // The right anchor lies at PageCount, which makes the content as many strips wide as there are
    // pages: 4 x 1080 = 4320 for a strip of 1080. With the pivot at the left edge, position 0
    // shows page 0.
    pagesRect->SetAnchors({0, 0}, {float(PageCount), 1});
    pagesRect->SetPivot({0, 0.5f});
    pagesRect->SetSizeDelta({0, 0});
    pagesRect->SetAnchoredPosition({0, 0});
    scroll.SetContent(pagesRect);
    // The order is a contract: DashboardScene fills the pages by index, with walls at 1, settings
    // at 2 and profile at 3.
    static constexpr const char* PageNames[PageCount] = {"ContestsPage", "WallsPage", "SettingsPage", "ProfilePage"};
    for (int i = 0; i < PageCount; ++i) {
        GameObject& page = pages.CreateChild(PageNames[i], Engine::TransformKind::Rect);
        // Gives page i its equal share of the content: page 1 runs from 0.25 to 0.5, which is 1080
        // to 2160 of 4320. As these are fractions, the pages keep the strip's width on any screen.
        page.GetRectTransform()->SetAnchors({float(i) / PageCount, 0}, {float(i + 1) / PageCount, 1});
        page.GetRectTransform()->SetSizeDelta({0, 0});
        objects.pages[static_cast<size_t>(i)] = &page;
    }
    // Sits on the same object as the ScrollRect, where DashboardScene looks for the strip, and is
    // added once the content is set.
    auto& pager = strip.AddComponent<Engine::PageSnapScrollView>();
    pager.pageCount = PageCount;
    view.navScroll = &pager;

    // Comes after the strip so that the header is drawn over the pages, which run beneath it.
    BuildHeader(view, content);

    const ContestsColumn contests = BuildContestsColumn(*objects.pages[0], scroll, pager);
    auto& card = BuildContestsPage(view, *contests.publicBlock);
    view.liveGameDisplayer = &card;
    objects.privateList = contests.privateList;
    objects.contestsScroll = contests.scroll;
    // Built before the private contest screens add their own content, so that the private prize's
    // banner stays first in the column.
    objects.privateClaim = &PrivateClaimScreens::Build(scene, *contests.privateList);
    // The other pages are filled by their own files, each called here with its page:
    //   page 1 (walls): WallsPage::Build(*objects.pages[1], ...)
    //   page 2 (settings): SettingsPage::Build(*objects.pages[2], ...)
    //   page 3 (profile): ProfilePage::Build(*objects.pages[3], ...)
    BuildPrizeDetails(scene, view, card);

    const PrizeScreens::Objects prizeScreens = PrizeScreens::Build(scene, configuration);
    view.prizeWon = prizeScreens.prizeWon;
    // Needs the banner that BuildContestsPage stored in view.winnings; before that call the
    // pointer isn't set.
    view.winnings->claimWinningsView = prizeScreens.claimWinnings;
    // The target ids come from the constants in PrizeScreens, so a renamed prize screen doesn't
    // leave these two segues behind.
    view.segueToClaimWinnings = &AddSegue(scaffold.Object(), "SegueToClaimWinnings", PrizeScreens::ClaimWinningsName);
    view.segueToPrizeWon = &AddSegue(scaffold.Object(), "SegueToPrizeWon", PrizeScreens::PrizeWonName);
    return objects;
}

}  // namespace Korvane::Scenes
