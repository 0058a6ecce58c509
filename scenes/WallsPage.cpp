/*
 * Assembles the wall page's object tree in code and hands the parts to the view, the displayer,
 * the lists and the cells by setting their pointers; it loads no wall data itself. Build creates
 * the cell pool first, because BuildWeek passes it to both weeks' lists, then the tabs, whose
 * labels are kept aside until the week panels exist. BuildRow lays out both the pooled template
 * and the pinned own rows, so a change there reaches both. The countdown and the share bar depend
 * on the selected wall and start inactive.
 */
#include "scenes/WallsPage.h"

#include "engine/media/GeneratedArt.h"
#include "engine/scene/Prefab.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "frame/delivery/decoration/UICountdown.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/delivery/layout/UIAvatarFitter.h"
#include "leaderboards/delivery/LeaderboardCellList.h"
#include "leaderboards/delivery/LeaderboardView.h"
#include "leaderboards/delivery/LeaderboardsDisplayer.h"
#include "leaderboards/delivery/WeekLeaderboardDisplayer.h"
#include "scenes/SceneLayout.h"

namespace Korvane::Scenes {

namespace {

using Delivery::Leaderboard::CellLeaderboard;
using Delivery::Leaderboard::LeaderboardCellList;
using Delivery::Leaderboard::WeekLeaderboardDisplayer;
using Engine::GameObject;
using Engine::Vector2;
using L = SceneLayout;

// On a 1080-unit page the list viewport's insets of 40 on each side leave exactly this width.
// PinnedHeight exceeds RowHeight by 12, which leaves 6 units of backdrop above and below the
// centred own row.
constexpr float Width = 1000;
constexpr float RowHeight = 128;
constexpr float PinnedHeight = 140;
constexpr Engine::Color Gold = Engine::Color::FromBytes(0xFF, 0xDC, 0x3E);
constexpr Engine::Color Row = Engine::Color::FromBytes(0xFF, 0xFF, 0xFF, 0xF2);
constexpr Engine::Color OwnRow = Engine::Color::FromBytes(0xE4, 0xE0, 0xFF);

// The parts of one row; the pinned own row uses the same ones.
void BuildRow(GameObject& root, CellLeaderboard& cell) {
    // The size is set twice on purpose: the rect serves the pinned row, which stands outside any
    // layout group, and the LayoutElement serves rows placed under the list's vertical group.
    root.GetRectTransform()->SetSize({Width, RowHeight});
    root.AddComponent<Engine::LayoutElement>().SetPreferred(Width, RowHeight);
    L::AddImage(L::Fill(root, "Back"), nullptr, Row).SetRaycastTarget(false);
    // Created after "Back" and therefore drawn over it; the cell gets this image so that the
    // own-row tint can change apart from the common base.
    GameObject& bg = L::Fill(root, "OwnRowBackground");
    cell.bg = &L::AddImage(bg, nullptr, OwnRow);
    cell.bg->SetRaycastTarget(false);
    GameObject& divider = L::Place(root, "Divider", {0.5f, 0}, {Width - 40, 3});
    cell.divider = &L::AddImage(divider, nullptr, L::Muted.WithAlpha(0.35f));

    GameObject& rank = L::Place(root, "Rank", {0, 0.5f}, {120, 100}, {20, 0});
    // Two texts fill the same rank box: a fixed gold "1" and an empty one for the other ranks. The
    // cell must show one at a time or they overlap.
    cell.rank1st = &L::AddText(L::Fill(rank, "First"), "1", 52, Gold, true);
    cell.rankOther = &L::AddText(L::Fill(rank, "Other"), "", 44, L::Ink, true);
    for (auto* t : {cell.rank1st, cell.rankOther}) t->SetAutoSize(true, 24);

    GameObject& avatarFrame = L::Place(root, "AvatarFrame", {0, 0.5f}, {104, 104}, {150, 0});
    cell.frame = &L::AddImage(avatarFrame, nullptr);
    // A child of the frame, so it is drawn over it; 88 inside 104 leaves a rim of 8 units on each
    // side.
    GameObject& avatar = L::Place(avatarFrame, "Avatar", {0.5f, 0.5f}, {88, 88});
    cell.avatar = &avatar.AddComponent<Engine::RawImage>();
    cell.avatar->SetRaycastTarget(false);
    avatar.AddComponent<Delivery::UIAvatarFitter>();

    GameObject& name = L::Place(root, "Name", {0, 0.5f}, {400, 100}, {280, 0});
    cell.username = &L::AddText(name, "", 40, L::Ink, true, Engine::TextAnchor::MiddleLeft);
    cell.username->SetWrap(false);
    cell.username->SetAutoSize(true, 22);

    GameObject& score = L::Place(root, "Score", {1, 0.5f}, {180, 90}, {-20, 0});
    cell.scoreParent = score.GetRectTransform();
    cell.counterBg = &L::AddImage(score, nullptr);
    cell.counter = &L::AddText(L::Fill(score, "Counter", 8), "0", 40, L::Ink, true);
    cell.counter->SetAutoSize(true, 20);

    // Has the same anchor and offset as the score, so the two overlap if both are active. It
    // starts inactive at the end of this method.
    GameObject& remove = L::Place(root, "RemoveButton", {1, 0.5f}, {110, 80}, {-20, 0});
    auto& removeImage = L::AddImage(remove, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonSecondary));
    cell.removeUserButton = &remove.AddComponent<Engine::Button>();
    cell.removeUserButton->SetTargetGraphic(&removeImage);
    L::AddText(L::Fill(remove, "Label", 6), "X", 40, L::Paper, true);
    remove.SetActive(false);
}

Engine::PrefabPtr RowTemplate() {
    return Engine::MakePrefab("CellLeaderboard", Engine::TransformKind::Rect, [](GameObject& root) {
        // The cell component has to exist before BuildRow, which stores the parts it creates in
        // the cell's pointers.
        auto& cell = root.AddComponent<CellLeaderboard>();
        BuildRow(root, cell);
    });
}

// Makes one transparent tab button centred `x` units from the middle of the tab bar. The text
// comes back through `label`, because the week panel that takes it as buttonText is built only
// later.
Engine::Button& AddTab(GameObject& parent, const char* name, float x, const char* text, Engine::Text** label) {
    GameObject& tab = L::Place(parent, name, {0.5f, 0.5f}, {440, 96}, {x, 0});
    // An almost clear image gives the button a target graphic over its full 440 x 96 area, not
    // just over the letters.
    auto& image = L::AddImage(tab, nullptr, Engine::Color(1, 1, 1, 0.01f));
    auto& button = tab.AddComponent<Engine::Button>();
    button.SetTargetGraphic(&image);
    *label = &L::AddText(L::Fill(tab, "Label"), text, 40, L::Muted, true);
    return button;
}

// Builds one week's panel: a part that can move, with header and scrolling list, and a pinned own
// row at the bottom. Both weeks share `pool`, and the list keeps the camera's address, so the
// camera must outlive the list.
WeekLeaderboardDisplayer& BuildWeek(GameObject& area, const char* name, Engine::Camera& camera,
                                    CellLeaderboard::Pool& pool) {
    GameObject& panel = L::Fill(area, name);
    panel.AddComponent<Engine::RectMask>();  // a club's list moves down under the share bar: kept inside
    auto& week = panel.AddComponent<WeekLeaderboardDisplayer>();
    week.canvasGroup = &panel.AddComponent<Engine::CanvasGroup>();

    // The header and the list move down together under a club's share bar.
    GameObject& moving = L::Fill(panel, "SelectionBar");
    // The bottom inset of 150 keeps the list clear of the 140-unit pinned row with 10 to spare.
    // The pinned row is a child of the panel, not of this object, so it stays put when this one
    // moves.
    moving.GetRectTransform()->Stretch(0, PinnedHeight + 10, 0, 0);
    week.selectionBar = moving.GetRectTransform();
    GameObject& header = L::Place(moving, "Header", {0.5f, 1}, {Width, 60});
    L::AddText(L::Place(header, "Rank", {0, 0.5f}, {160, 60}, {0, 0}), "RANK", 30, L::Paper.WithAlpha(0.8f), true);
    // The offset of 280 is the same as that of "Name" in BuildRow; change both together to keep
    // the heading over the names.
    L::AddText(L::Place(header, "Player", {0, 0.5f}, {300, 60}, {280, 0}), "PLAYER", 30, L::Paper.WithAlpha(0.8f),
               true, Engine::TextAnchor::MiddleLeft);
    week.victoriesText = &L::AddText(L::Place(header, "Victories", {1, 0.5f}, {260, 60}, {0, 0}), "VICTORIES", 30,
                                     L::Paper.WithAlpha(0.8f), true);

    GameObject& viewport = L::Fill(moving, "Scroll");
    // The top inset of 70 leaves room for the 60-unit header and a gap of 10.
    viewport.GetRectTransform()->Stretch(40, 0, 40, 70);
    viewport.AddComponent<Engine::RectMask>();
    // A fully clear image gives the viewport a graphic of its own, since the row backgrounds are
    // not raycast targets.
    L::AddImage(viewport, nullptr, Engine::Color(1, 1, 1, 0.0f));
    auto& scroll = viewport.AddComponent<Engine::ScrollRect>();
    scroll.SetHorizontal(false);
    GameObject& content = viewport.CreateChild("Content", Engine::TransformKind::Rect);
    // Anchor and pivot are both at the top centre, so the content grows downwards from the
    // viewport's top edge. Its height starts at 0 and follows the column through the size fitter:
    // ten rows need 10 * 128 + 9 * 6 = 1334 units.
    content.GetRectTransform()->AnchorAt({0.5f, 1}, {Width, 0}, {}, Vector2{0.5f, 1});
    auto& column = content.AddComponent<Engine::VerticalLayoutGroup>();
    column.SetSpacing(6);
    content.AddComponent<Engine::ContentSizeFitter>().SetFit(Engine::ContentSizeFitter::Fit::Unconstrained,
                                                             Engine::ContentSizeFitter::Fit::PreferredSize);
    scroll.SetContent(content.GetRectTransform());
    auto& list = content.AddComponent<LeaderboardCellList>();
    list.viewCamera = &camera;
    // The list gets its camera and pool before the scroll subscription below, so no scroll event
    // can reach it without them.
    list.Setup(pool);
    week.list = &list;
    // The lambda holds a plain reference to the list; guarding it with the list's own lifetime
    // keeps it from running after the list is destroyed.
    scroll.OnValueChanged().Subscribe(list.Life().Guard([&list](const Vector2& p) { list.OnScroll(p); }));

    GameObject& pinned = L::Place(panel, "OwnRow", {0.5f, 0}, {Width + 40, PinnedHeight}, {0, 0});
    // The backdrop is a sibling of the own cell, not its parent, so hiding one leaves the other
    // visible. Both are therefore hidden separately here, and both must be shown together later.
    week.bgCell = &L::Fill(pinned, "Backdrop");
    L::AddImage(*week.bgCell, Engine::GeneratedArt::Panel(Engine::PanelStyle::Panel));
    week.bgCell->SetActive(false);
    GameObject& own = L::Place(pinned, "Cell", {0.5f, 0.5f}, {Width, RowHeight});
    auto& cell = own.AddComponent<CellLeaderboard>();
    // Marks this cell as the fixed own row; it is created here directly and does not come from the
    // pool.
    cell.isStaticLocalUser = true;
    week.cell = &cell;
    BuildRow(own, cell);
    cell.Hide();
    return week;
}

}  // namespace

WallsPage::Objects WallsPage::Build(GameObject& page, Engine::Camera& camera) {
    Objects out;
    GameObject& root = L::Fill(page, "WallsPage");
    // The insets run left, bottom, right, top. On a 1920-unit page this leaves 1920 - 220 - 260 =
    // 1440 units of height.
    root.GetRectTransform()->Stretch(0, 220, 0, 260);
    auto& view = root.AddComponent<Delivery::Views::LeaderboardView>();
    out.view = &view;

    GameObject& poolObject = root.CreateChild("CellPool", Engine::TransformKind::Rect);
    auto& pool = poolObject.AddComponent<CellLeaderboard::Pool>();
    // The template is set before BuildWeek hands the pool to the lists.
    pool.cellTemplate = RowTemplate();
    out.cellPool = &pool;

    // The wall's name, a club's PIN and the running week's prize with its countdown.
    GameObject& info = L::Place(root, "InfoBar", {0.5f, 1}, {Width, 380});
    L::AddImage(info, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark));
    // A zero-sized holder that acts as an origin for the name. The name's centre lies 130 - 72 =
    // 58 units below the bar's top, and its left edge at 500 - 49 - 430 = 21, the same offset as
    // the PIN's.
    GameObject& nameHolder = L::Place(info, "NameHolder", {0.5f, 1}, {0, 0}, {0, -130});
    GameObject& name = L::Place(nameHolder, "Name", {0.5f, 0.5f}, {860, 70}, {-49, 72});
    view.lbName = &L::AddText(name, "WEEKLY WALL", 54, L::Paper, true, Engine::TextAnchor::MiddleLeft);
    view.lbName->SetWrap(false);
    view.lbName->SetAutoSize(true, 26);
    GameObject& pin = L::Place(info, "Pin", {0, 1}, {600, 60}, {21, -120});
    view.lbPin = &L::AddText(pin, "", 40, Gold, true, Engine::TextAnchor::MiddleLeft);
    // The countdown's parent is what shows and hides with the timed prize.
    GameObject& countdownParent = L::Place(info, "Countdown", {0.5f, 0}, {Width - 60, 150}, {0, 20});
    GameObject& timer = L::Fill(countdownParent, "Timer");
    auto& countdown = timer.AddComponent<Delivery::UICountdown>();
    GameObject& prize = L::Place(timer, "Prize", {0.5f, 1}, {Width - 60, 70});
    countdown.Prize = &L::AddText(prize, "", 44, Gold, true, Engine::TextAnchor::MiddleLeft);
    countdown.Prize->SetWrap(false);
    countdown.Prize->SetAutoSize(true, 20);
    GameObject& left = L::Place(timer, "Left", {0.5f, 0}, {Width - 60, 60});
    countdown.text = &L::AddText(left, "", 32, L::Paper, false, Engine::TextAnchor::MiddleLeft);
    countdown.text->SetWrap(false);
    countdown.text->SetAutoSize(true, 18);
    view.timedPrizeCountdown = &countdown;
    countdownParent.SetActive(false);

    // Week tabs; the previous-week tab is also the control that loads that week.
    GameObject& tabs = L::Place(root, "Tabs", {0.5f, 1}, {Width, 100}, {0, -395});
    auto& displayer = root.AddComponent<Delivery::Leaderboard::LeaderboardsDisplayer>();
    Engine::Text* thisLabel = nullptr;
    Engine::Text* lastLabel = nullptr;
    // The tabs are 440 wide and centred at -243 and 243, which leaves a gap of 46 between them.
    // The marker below starts at -243, under the current week's tab.
    displayer.currentButton = &AddTab(tabs, "ThisWeek", -243, "THIS WEEK", &thisLabel);
    displayer.lastButton = &AddTab(tabs, "LastWeek", 243, "LAST WEEK", &lastLabel);
    // The same button goes to both the displayer and the view, so two objects work with its clicks
    // or state.
    view.lastWeekButton = displayer.lastButton;
    GameObject& marker = L::Place(tabs, "Selected", {0.5f, 0.5f}, {300, 8}, {-243, -46});
    L::AddImage(marker, nullptr, Gold);
    displayer.selectedImage = marker.GetRectTransform();

    // The two panels below the tabs.
    GameObject& area = L::Fill(root, "Weeks");
    // Starts 505 units below the root's top, leaving 1440 - 505 = 935 units for the lists on a
    // full page.
    area.GetRectTransform()->Stretch(0, 0, 0, 505);
    displayer.currentWeek = &BuildWeek(area, "CurrentWeek", camera, pool);
    displayer.lastWeek = &BuildWeek(area, "LastWeek", camera, pool);
    displayer.currentWeek->buttonText = thisLabel;
    displayer.lastWeek->buttonText = lastLabel;
    // The last week's panel stays active but fully transparent, so the current week is the one
    // seen first, in step with the marker.
    displayer.lastWeek->canvasGroup->SetAlpha(0);
    view.leaderboardsDisplayer = &displayer;

    // Created after both week panels, so its text lies over whichever of them is visible.
    GameObject& empty = L::Place(area, "EmptyWall", {0.5f, 0.5f}, {900, 260}, {0, 80});
    auto& emptyText = L::AddText(empty, "No victories on this wall yet.\nPlay a contest to get on it!", 44, L::Paper);
    emptyText.SetWrap(true);
    displayer.emptyWallParent = &empty;

    // A club's invitation bar, over the panels' tops.
    GameObject& share = L::Place(root, "ShareBar", {0.5f, 1}, {Width, 200}, {0, -530});
    // Dark, so that the PIN stands out in white.
    L::AddImage(share, Engine::GeneratedArt::Panel(Engine::PanelStyle::PanelDark));
    view.adminShareText = &L::AddText(L::Place(share, "Text", {0, 0.5f}, {720, 160}, {30, 0}), "", 38,
                                      Engine::Color::FromBytes(0xC9, 0xC4, 0xF2), true, Engine::TextAnchor::MiddleLeft);
    view.adminShareText->SetWrap(true);
    GameObject& shareButton = L::Place(share, "ShareButton", {1, 0.5f}, {200, 120}, {-24, 0});
    auto& shareImage = L::AddImage(shareButton, Engine::GeneratedArt::Panel(Engine::PanelStyle::ButtonPrimary));
    auto& shareClick = shareButton.AddComponent<Engine::Button>();
    shareClick.SetTargetGraphic(&shareImage);
    L::AddText(L::Fill(shareButton, "Label", 8), "SHARE", 38, L::Paper, true);
    auto& sharer = share.AddComponent<Delivery::ShareNatively>();
    sharer.shareMessageTopic = "Club Invite";
    // Guarded by the sharer's lifetime, because the lambda refers to the sharer and not to the
    // button that raises the click.
    shareClick.OnClick().Subscribe(sharer.Life().Guard([&sharer](const Engine::Unit&) { sharer.Share(); }));
    view.adminShareBar = &share;
    view.adminShareNatively = &sharer;
    // Switched off only after its parts are wired; the view holds the bar itself and can show it
    // when a club's wall needs it.
    share.SetActive(false);

    // The last child of the root, so it is drawn over the lists and bars; its image takes no
    // raycasts and leaves taps to what lies below.
    GameObject& spinner = L::Place(root, "Spinner", {0.5f, 0.5f}, {110, 110});
    L::AddImage(spinner, Engine::GeneratedArt::Panel(Engine::PanelStyle::Circle), Gold).SetRaycastTarget(false);
    view.viewSpinner = &spinner.AddComponent<Delivery::UISpinner>();
    return out;
}

}  // namespace Korvane::Scenes
