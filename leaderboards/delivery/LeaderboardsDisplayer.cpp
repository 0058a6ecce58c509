/*
 * Switches the wall page between this week's and the previous week's panel. Tab clicks and
 * ShowLeaderboards both end in InstantChangeShownLeaderboard, which swaps the two panels'
 * visibility, recolours the tabs and slides the selection image. The empty-wall marker is set
 * apart from that switch, from the cells a panel's list holds at that moment, so a list has to be
 * filled before the matching show call.
 */
#include "leaderboards/delivery/LeaderboardsDisplayer.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/entity/ColorSheet.h"
#include "frame/entity/SarvikExtensions.h"
#include "leaderboards/delivery/LeaderboardCellList.h"
#include "leaderboards/delivery/WeekLeaderboardDisplayer.h"

namespace Korvane::Delivery::Leaderboard {

// The marker is hidden on every call, but the subscribed flag lets the click handlers be added
// once; a second subscription would run each switch twice per click.
void LeaderboardsDisplayer::Awake() {
    if (emptyWallParent) emptyWallParent->SetActive(false);
    if (subscribed) return;
    subscribed = true;
    if (currentButton) currentButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ShowCurrentWeek(); }));
    if (lastButton) lastButton->OnClick().Subscribe(Life().Guard([this](const Engine::Unit&) { ShowLastWeek(); }));
}

void LeaderboardsDisplayer::SetLbView(Views::LeaderboardView* lbView) {
    if (currentWeek) currentWeek->SetLbView(lbView);
    if (lastWeek) lastWeek->SetLbView(lbView);
}

void LeaderboardsDisplayer::ShowCurrentWeek() {
    // Both panels are needed even to show one, because the switch takes the other by reference to
    // hide it.
    if (!currentWeek || !lastWeek) return;
    if (emptyWallParent) emptyWallParent->SetActive(IsWallEmpty(*currentWeek));
    InstantChangeShownLeaderboard(*currentWeek, *lastWeek, {-243, 0, 0});
}

void LeaderboardsDisplayer::ShowLastWeek() {
    if (!currentWeek || !lastWeek) return;
    if (emptyWallParent) emptyWallParent->SetActive(IsWallEmpty(*lastWeek));
    InstantChangeShownLeaderboard(*lastWeek, *currentWeek, {243, 0, 0});
}

// Both panels end at alpha 0 and showingPreviousWeek keeps its value, so a switch has to follow
// before a panel is visible again.
void LeaderboardsDisplayer::ClearAndHide() {
    if (currentWeek) currentWeek->Clear();
    if (lastWeek) lastWeek->Clear();
}

// For the previous week only the marker is refreshed; panels, tabs and showingPreviousWeek stay as
// the last switch left them. For the current week the full switch runs as well.
void LeaderboardsDisplayer::ShowLeaderboards(bool isLastWeek) {
    if (!currentWeek || !lastWeek) return;
    if (emptyWallParent) emptyWallParent->SetActive(IsWallEmpty(isLastWeek ? *lastWeek : *currentWeek));
    if (!isLastWeek) InstantChangeShownLeaderboard(*currentWeek, *lastWeek, {-243, 0, 0});
}

// A panel without a list counts as empty, the same as a list with no cells.
bool LeaderboardsDisplayer::IsWallEmpty(const WeekLeaderboardDisplayer& wall) const {
    return !wall.list || wall.list->cells.empty();
}

void LeaderboardsDisplayer::InstantChangeShownLeaderboard(WeekLeaderboardDisplayer& toShow,
                                                          WeekLeaderboardDisplayer& toHide,
                                                          Engine::Vector3 buttonLocalPosition) {
    // Compares addresses, not contents: the flag is true exactly when the panel to show is the
    // lastWeek object.
    showingPreviousWeek = &toShow == lastWeek;
    if (selectedImage) {
        Engine::Tweens::LocalMove(*selectedImage, buttonLocalPosition, 0.15)->SetEase(Engine::Ease::InOutSine).SetLink(Life());
    }
    if (toShow.buttonText) toShow.buttonText->SetColor(Entity::ColorSheet::GetColor(Entity::SheetColor::lightPerwinkle));
    if (toHide.buttonText) toHide.buttonText->SetColor(Entity::ColorSheet::GetColor(Entity::SheetColor::blueGrey));
    if (toShow.canvasGroup) {
        toShow.canvasGroup->SetAlpha(1);
        Entity::SarvikExtensions::SetInteraction(*toShow.canvasGroup, true);
    }
    // Alpha and interaction change together, so the panel that is faded out does not go on taking
    // input in place of the visible one.
    if (toHide.canvasGroup) {
        toHide.canvasGroup->SetAlpha(0);
        Entity::SarvikExtensions::SetInteraction(*toHide.canvasGroup, false);
    }
}

}  // namespace Korvane::Delivery::Leaderboard
