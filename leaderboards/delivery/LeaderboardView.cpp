/*
 * Loads the selected wall for this week or last week and fills the matching panel of the
 * LeaderboardsDisplayer. Dashboard loads, a new selection and a detected change all go through
 * PrepareView. One load runs at a time under isRefreshing; a PrepareView that comes meanwhile is
 * remembered in preparePending and replayed by EndLoad. Last week is fetched on demand, from
 * CachePreviousWeekWall when it has the wall. Further pages are requested when the last cell of
 * the shown list comes into view.
 */
#include "leaderboards/delivery/LeaderboardView.h"

#include <memory>

#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Button.h"
#include "engine/ui/PageSnapScrollView.h"
#include "engine/ui/Text.h"
#include "frame/delivery/decoration/UICountdown.h"
#include "frame/delivery/decoration/UISpinner.h"
#include "frame/delivery/device/ShareNatively.h"
#include "frame/entity/CopyTags.h"
#include "frame/entity/GameFlags.h"
#include "engine/ui/RichText.h"
#include "telemetry/entity/TelemetryEventType.h"
#include "leaderboards/delivery/CellLeaderboard.h"
#include "leaderboards/delivery/LeaderboardCellList.h"
#include "leaderboards/delivery/LeaderboardsDisplayer.h"
#include "leaderboards/delivery/WeekLeaderboardDisplayer.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"
#include "leaderboards/interactor/KickPlayer.h"
#include "leaderboards/interactor/SelectLeaderboard.h"
#include "server/interactor/LoadDashboard.h"
#include "telemetry/interactor/IReportEvent.h"

namespace Korvane::Delivery::Views {

namespace {
constexpr Engine::TaggedLog ClassLog{"LeaderboardView"};

std::string Text(const std::optional<std::string>& error) { return error.value_or(""); }
}  // namespace

void LeaderboardView::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Leaderboards::ISelectedLeaderboardGateway>(),
          resolve.Get<Interactor::Tracking::IReportEvent>(),
          resolve.Get<Interactor::Leaderboards::IManageLeaderboardsGateway>(),
          resolve.Get<Interactor::Leaderboards::KickPlayer>(),
          resolve.Get<Interactor::Leaderboards::CachePreviousWeekWall>(), resolve.Get<Interactor::LoadDashboard>(),
          resolve.Get<Interactor::Leaderboards::SelectLeaderboard>(), resolve.TryGet<Entity::CopyTags>());
}

void LeaderboardView::Setup(Interactor::Leaderboards::ISelectedLeaderboardGateway& walls,
                            Interactor::Tracking::IReportEvent& report,
                            Interactor::Leaderboards::IManageLeaderboardsGateway& clubs,
                            Interactor::Leaderboards::KickPlayer& kick,
                            Interactor::Leaderboards::CachePreviousWeekWall& store, Interactor::LoadDashboard& dashboard,
                            Interactor::Leaderboards::SelectLeaderboard& select, const Entity::CopyTags* tags) {
    selectedLeaderboardGateway = &walls;
    reportEvent = &report;
    manageLeaderboardsGateway = &clubs;
    kickPlayer = &kick;
    cachePreviousWeekWall = &store;
    loadDashboard = &dashboard;
    selectLeaderboard = &select;
    copyTags = tags;
}

void LeaderboardView::Awake() {
    // Does nothing until Setup has run, and leaves wired false so that a later call can still
    // subscribe. Once wired, further calls add no second set of handlers.
    if (wired || !selectedLeaderboardGateway) return;
    wired = true;
    if (leaderboardsDisplayer) leaderboardsDisplayer->SetLbView(this);
    const auto& life = Life();
    kickPlayer->OnKickedPlayer().Subscribe(life.Guard([this](uint32_t) {
        DownloadThisWeekLeaderboard([this] { ShowReadyLeaderboards(); });
        // A removal makes the last-week panel stale too, so the next click on its button goes
        // through the load again.
        loadedLastWeek = false;
    }));
    if (lastWeekButton) {
        lastWeekButton->OnClick().Subscribe(life.Guard([this](const Engine::Unit&) {
            // A panel already filled since the last reset is not loaded again on each click.
            if (!loadedLastWeek) DownloadLastWeekLeaderboard();
        }));
    }
    loadDashboard->OnLoaded().Subscribe(life.Guard([this](uint32_t) { PrepareView(); }));
    selectLeaderboard->OnSelectedLeaderboard().Subscribe(life.Guard([this](uint32_t) { PrepareView(); }));
    if (navScroll) navScroll->OnPageChanged().Subscribe(life.Guard([this](int page) { NavScrollPageUpdated(page); }));
}

// Starts over from the current week: the old rows are hidden before the new load, so they do not
// stand under the name of another wall.
void LeaderboardView::PrepareView() {
    loadedLastWeek = false;
    if (leaderboardsDisplayer) {
        leaderboardsDisplayer->ShowCurrentWeek();
        leaderboardsDisplayer->ClearAndHide();
    }
    if (isRefreshing) {
        // The running load may be of a wall no longer selected: this reload runs once it ends.
        preparePending = true;
        return;
    }
    DownloadThisWeekLeaderboard([this] {
        UpdateTimedPrizeAndScrollRect();
        ShowReadyLeaderboards();
    });
}

// Must be the last step of a load, as it may start the next one. Example: club B is selected while
// wall A loads, so preparePending is set; A's reply is shown, then this runs PrepareView, which
// loads B.
void LeaderboardView::EndLoad() {
    isRefreshing = false;
    if (!preparePending) return;
    // Cleared before the call, or the reload would find it still set at its own end and repeat
    // without stop.
    preparePending = false;
    PrepareView();
}

// Returns at once while another load runs, and onFinished is then not called. A caller that needs
// its load to happen must arrange for that itself, as PrepareView does with preparePending.
void LeaderboardView::DownloadThisWeekLeaderboard(std::function<void()> onFinished) {
    if (isRefreshing) return;
    isRefreshing = true;
    // Set when the load starts; ShowReadyLeaderboards later passes it on to choose the week to
    // show.
    isLastWeek = false;
    if (viewSpinner) viewSpinner->ShowSpinner();
    // Runs beside the wall request: the wall does not wait for it, and its outcome is only logged.
    GetSubscribedLeadboardList();
    const bool isGlobal = selectedLeaderboardGateway->IsGlobalSelected();
    SetupAdminShareBar(!isGlobal);
    SetupClubInfoBar(isGlobal);
    // Shared because both reply handlers need the same move-only-once callback, and either of them
    // may be the one to run.
    auto finished = std::make_shared<std::function<void()>>(std::move(onFinished));
    selectedLeaderboardGateway->GetCurrentWeekLb(
        Life().Guard([this, isGlobal, finished](const std::vector<Entity::LeaderboardData>& rows, bool isEmpty) {
            ClassLog.Info("Downloaded this week's leadeboard.");
            const auto& own = selectedLeaderboardGateway->CurrentWeekUserPosition();
            if (leaderboardsDisplayer && leaderboardsDisplayer->currentWeek) {
                // The player's own row counts as present only with a position above 0, so a
                // missing row and a position of -1 are treated alike.
                leaderboardsDisplayer->currentWeek->Setup(own, rows, own && own->Position > 0, isGlobal, isEmpty,
                                                          !isGlobal);
            }
            isRefreshing = false;
            if (*finished) (*finished)();
            EndLoad();
        }),
        Life().Guard([this, finished](const std::optional<std::string>& error) {
            // A failure still calls onFinished, so the spinner goes away and the view is shown
            // without new rows from this load.
            ClassLog.Error(Text(error));
            isRefreshing = false;
            if (*finished) (*finished)();
            EndLoad();
        }));
}

void LeaderboardView::DownloadLastWeekLeaderboard() {
    if (isRefreshing) return;
    isRefreshing = true;
    isLastWeek = true;
    if (viewSpinner) viewSpinner->ShowSpinner();
    const bool isGlobal = selectedLeaderboardGateway->IsGlobalSelected();
    SetupAdminShareBar(!isGlobal);
    SetupClubInfoBar(isGlobal);
    // Each club is cached under its PIN and the global wall under GlobalKey, so walls do not
    // overwrite each other's entries.
    const std::string key = isGlobal ? std::string(GlobalKey) : selectedLeaderboardGateway->SelectedLbPin();
    auto* lastWeek = leaderboardsDisplayer ? leaderboardsDisplayer->lastWeek : nullptr;
    if (cachePreviousWeekWall->HasLatestPreviousWeekWall(key)) {
        ClassLog.Info("Loading cached last week leaderboard.");
        // Load has to come first: the three getters after it take no key and read what it brought
        // in.
        cachePreviousWeekWall->Load(key);
        const auto own = cachePreviousWeekWall->LoadUserPosition();
        if (lastWeek) {
            lastWeek->Setup(own, cachePreviousWeekWall->LoadLeaderboardData(), own && own->Position > 0, false,
                            cachePreviousWeekWall->LoadLIsEmptyLast(), !isGlobal);
        }
        // Set on success only, here and in the download below; after a failure the flag stays
        // false and the button tries again.
        loadedLastWeek = true;
        isRefreshing = false;
        UpdateTimedPrizeAndScrollRect();
        ShowReadyLeaderboards();
        EndLoad();
        return;
    }
    selectedLeaderboardGateway->GetLastWeekLb(
        Life().Guard([this, isGlobal, key](const std::vector<Entity::LeaderboardData>& rows, bool isEmpty) {
            ClassLog.Info("Downloaded last week's leadeboard. Saving to cache.");
            const auto& own = selectedLeaderboardGateway->LastWeekUserPosition();
            auto* panel = leaderboardsDisplayer ? leaderboardsDisplayer->lastWeek : nullptr;
            if (panel) panel->Setup(own, rows, own && own->Position > 0, false, isEmpty, !isGlobal);
            isRefreshing = false;
            loadedLastWeek = true;
            // Uses the key taken when the request was made, so a selection changed in the meantime
            // does not alter where the rows are stored.
            cachePreviousWeekWall->Save(key, rows, own, isEmpty);
            UpdateTimedPrizeAndScrollRect();
            ShowReadyLeaderboards();
            // Comes after loadedLastWeek is set, because a waiting PrepareView resets that flag
            // for the next wall.
            EndLoad();
        }),
        Life().Guard([this](const std::optional<std::string>& error) {
            ClassLog.Error(Text(error));
            isRefreshing = false;
            if (viewSpinner) viewSpinner->HideSpinner();
            EndLoad();
        }));
}

void LeaderboardView::GetSubscribedLeadboardList() {
    manageLeaderboardsGateway->RefreshLeaderboards(
        [] { ClassLog.Info("Refreshed leaderboard list"); },
        [](const std::optional<std::string>& error) { ClassLog.Error("Error refreshing lb list: " + Text(error)); });
}

// Also run for the global wall, where the bar is switched off but its text and share message are
// still rewritten.
void LeaderboardView::SetupAdminShareBar(bool isCustomClub) {
    const std::string pin = selectedLeaderboardGateway->SelectedLbPin();
    if (adminShareBar) {
        adminShareBar->SetActive(isCustomClub);
        if (auto* rect = adminShareBar->GetRectTransform()) rect->SetAnchoredPosition({0, -530});
    }
    if (adminShareText) {
        // The markup is the bar's own; the PIN inside it is shown as typed.
        adminShareText->SetText("Invite members by sharing the PIN <color=white>" + Engine::RichText::Literal(pin) +
                                "</color>");
    }
    if (adminShareNatively) {
        // Built anew for each load, since the PIN changes with the selected club. Without copyTags
        // the link comes from a default CopyTags.
        adminShareNatively->shareMessage =
            "Join my club on Korvane so that we can compare scores and see who's better... Go on the app and join "
            "the club with the PIN " +
            pin + ". Not got the app yet? " + (copyTags ? copyTags->appLink : Entity::CopyTags().appLink);
    }
}

void LeaderboardView::SetupClubInfoBar(bool isGlobalSelected) {
    const std::string name = selectedLeaderboardGateway->SelectedLbName();
    if (lbName) {
        // Club names are shown as plain text, so markup typed into one has no effect.
        lbName->SetRichTextEnabled(false);
        lbName->SetText(name.empty() ? "WEEKLY WALL" : name);
        // A club's title sits 16 units higher than the global one, 88 against 72, and only a club
        // fills the PIN line.
        lbName->Object().GetTransform().SetLocalPosition(isGlobalSelected ? Engine::Vector3{-49, 72, 0}
                                                                          : Engine::Vector3{-49, 88, 0});
    }
    if (lbPin) {
        lbPin->SetRichTextEnabled(false);
        lbPin->SetText(isGlobalSelected ? "" : "PIN: " + selectedLeaderboardGateway->SelectedLbPin());
    }
}

// Shows or hides the countdown's parent object, so whatever else sits under that parent follows
// the prize as well.
void LeaderboardView::UpdateTimedPrizeAndScrollRect() {
    const bool has = selectedLeaderboardGateway->HasTimedPrize();
    if (!timedPrizeCountdown) return;
    if (has) {
        // Read only when HasTimedPrize is true, because the result is dereferenced below without a
        // check of its own.
        auto prize = selectedLeaderboardGateway->TimedWinnablePrize();
        timedPrizeCountdown->Game = prize;
        timedPrizeCountdown->CanCountdown = true;
        timedPrizeCountdown->Refresh();
        if (timedPrizeCountdown->Prize) timedPrizeCountdown->Prize->SetText(prize->prize);
    }
    if (Engine::GameObject* parent = timedPrizeCountdown->Object().Parent()) parent->SetActive(has);
}

// The common end of a load: the loaded week is shown, the spinner hidden and the view reported.
void LeaderboardView::ShowReadyLeaderboards() {
    if (leaderboardsDisplayer) leaderboardsDisplayer->ShowLeaderboards(isLastWeek);
    if (viewSpinner) viewSpinner->HideSpinner();
    Track();
}

void LeaderboardView::Track() {
    // For a club neither the report nor the reset of PlayedGame takes place.
    if (!selectedLeaderboardGateway->IsGlobalSelected()) return;
    Entity::GameFlags::PlayedGame = false;
    reportEvent->Report(std::string(ViewEvent), Entity::Telemetry::TelemetryEventType::Ui);
}

void LeaderboardView::NavScrollPageUpdated(int page) {
    // Arriving at this view's own page triggers the check; other pages are ignored.
    if (page == PageIndex) CheckIfWallHasChanged();
}

void LeaderboardView::CheckIfWallHasChanged() {
    selectedLeaderboardGateway->CheckIfLeaderboardHasUpdated(
        Life().Guard([this](bool changed) {
            // An unchanged wall keeps its rows, with no reload.
            if (!changed) return;
            ClassLog.Info("Wall has updated, preparing lb view anew.");
            PrepareView();
        }),
        [](const std::optional<std::string>& error) {
            ClassLog.Warning("Error checking if wall needs updating: " + Text(error));
        });
}

void LeaderboardView::LoadNextPage() {
    // The week is taken from what is on screen now, not from isLastWeek, which records the week of
    // the latest load.
    const bool previous = leaderboardsDisplayer && leaderboardsDisplayer->showingPreviousWeek;
    selectedLeaderboardGateway->GetLbNextPage(
        Life().Guard([this](const std::optional<std::vector<Entity::LeaderboardData>>& rows, bool isThisWeek) {
            if (!rows || !leaderboardsDisplayer) return;
            // The reply itself says which week it belongs to, so rows land in the right list even
            // if the player switched weeks while waiting.
            auto* panel = isThisWeek ? leaderboardsDisplayer->currentWeek : leaderboardsDisplayer->lastWeek;
            if (panel && panel->list) panel->list->NextPageAddCells(*rows);
        }),
        [](const std::optional<std::string>& error) { ClassLog.Info("Error loading leaderboard page:" + Text(error)); },
        previous);
}

// Called by a cell marked as the last of its batch. The next page is requested only if that cell
// belongs to the list now shown; one from the other week's list is ignored.
void LeaderboardView::LastCellSeen(const Leaderboard::CellLeaderboard& cell) {
    if (!leaderboardsDisplayer) return;
    auto* shown = leaderboardsDisplayer->showingPreviousWeek ? leaderboardsDisplayer->lastWeek
                                                             : leaderboardsDisplayer->currentWeek;
    if (!shown || !shown->list) return;
    for (const auto* c : shown->list->cells) {
        if (c == &cell) {
            LoadNextPage();
            // Stops before the loop advances, which matters because LoadNextPage may add cells to
            // the list being walked.
            return;
        }
    }
}

}  // namespace Korvane::Delivery::Views
