#pragma once
#include <functional>
#include <string>

#include "engine/scene/Component.h"

namespace Engine {
class Button;
class GameObject;
class PageSnapScrollView;
class RectTransform;
class Text;
}  // namespace Engine
namespace Korvane::Delivery {
class ShareNatively;
class UICountdown;
class UISpinner;
}  // namespace Korvane::Delivery
namespace Korvane::Delivery::Views {
class UISegue;
}
namespace Korvane::Delivery::Leaderboard {
class CellLeaderboard;
class LeaderboardsDisplayer;
}  // namespace Korvane::Delivery::Leaderboard
namespace Korvane::Entity {
class CopyTags;
}
namespace Korvane::Interactor {
class LoadDashboard;
}
namespace Korvane::Interactor::Tracking {
class IReportEvent;
}
namespace Korvane::Interactor::Leaderboards {
class CachePreviousWeekWall;
class IManageLeaderboardsGateway;
class ISelectedLeaderboardGateway;
class KickPlayer;
class SelectLeaderboard;
}  // namespace Korvane::Interactor::Leaderboards

namespace Korvane::Delivery::Views {

// The dashboard's wall page: loads the selected wall (this week first, the previous week on demand, from the
// store when it was saved this week), its bars and countdown, paging, and the reloads on the dashboard-loaded
// signal, a new selection, a removed member and a changed wall when the player comes back to the page. A load
// asked for while another runs is kept (once) and runs when the running one ends, so the page always ends up
// showing the selected wall.
class LeaderboardView final : public Engine::Component {
public:
    static constexpr const char* GlobalKey = "GLOBAL";
    static constexpr const char* ViewEvent = "SC-ViewWeeklyWall";
    static constexpr int PageIndex = 1;

    // Editor fields.
    UISegue* segueToManageLeaderboardsView = nullptr;
    UISegue* segueToCreateLeaderboardView = nullptr;
    UISegue* segueToJoinLeaderboardView = nullptr;
    UICountdown* timedPrizeCountdown = nullptr;
    Leaderboard::LeaderboardsDisplayer* leaderboardsDisplayer = nullptr;
    UISpinner* viewSpinner = nullptr;
    Engine::Button* manageLeaderboardsButton = nullptr;
    Engine::Button* addLeaderboardsButton = nullptr;
    Engine::Button* lastWeekButton = nullptr;
    Engine::Text* lbName = nullptr;
    Engine::Text* lbPin = nullptr;
    Engine::GameObject* adminShareBar = nullptr;
    Engine::Text* adminShareText = nullptr;
    ShareNatively* adminShareNatively = nullptr;
    Engine::PageSnapScrollView* navScroll = nullptr;

    void Inject(Engine::Resolver& resolve) override;
    void Setup(Interactor::Leaderboards::ISelectedLeaderboardGateway& walls,
               Interactor::Tracking::IReportEvent& report, Interactor::Leaderboards::IManageLeaderboardsGateway& clubs,
               Interactor::Leaderboards::KickPlayer& kick, Interactor::Leaderboards::CachePreviousWeekWall& store,
               Interactor::LoadDashboard& dashboard, Interactor::Leaderboards::SelectLeaderboard& select,
               const Entity::CopyTags* copyTags);

    void PrepareView();
    void DownloadThisWeekLeaderboard(std::function<void()> onFinished);
    void DownloadLastWeekLeaderboard();
    void SetupAdminShareBar(bool isCustomClub);
    void SetupClubInfoBar(bool isGlobalSelected);
    void GetSubscribedLeadboardList();
    void UpdateTimedPrizeAndScrollRect();
    void ShowReadyLeaderboards();
    void NavScrollPageUpdated(int page);
    void CheckIfWallHasChanged();
    void Track();
    void LoadNextPage();
    // The last cell of a batch came on screen: the next page when it belongs to the panel shown.
    void LastCellSeen(const Leaderboard::CellLeaderboard& cell);

    bool IsRefreshing() const { return isRefreshing; }
    bool LoadedLastWeek() const { return loadedLastWeek; }

protected:
    void Awake() override;

private:
    void EndLoad();

    Interactor::Leaderboards::ISelectedLeaderboardGateway* selectedLeaderboardGateway = nullptr;
    Interactor::Tracking::IReportEvent* reportEvent = nullptr;
    Interactor::Leaderboards::IManageLeaderboardsGateway* manageLeaderboardsGateway = nullptr;
    Interactor::Leaderboards::KickPlayer* kickPlayer = nullptr;
    Interactor::Leaderboards::CachePreviousWeekWall* cachePreviousWeekWall = nullptr;
    Interactor::LoadDashboard* loadDashboard = nullptr;
    Interactor::Leaderboards::SelectLeaderboard* selectLeaderboard = nullptr;
    const Entity::CopyTags* copyTags = nullptr;

    bool isRefreshing = false;
    bool isLastWeek = false;
    bool loadedLastWeek = false;
    bool preparePending = false;
    bool wired = false;
};

}  // namespace Korvane::Delivery::Views
