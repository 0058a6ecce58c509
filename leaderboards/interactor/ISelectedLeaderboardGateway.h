#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Observable.h"
#include "leaderboards/entity/LeaderboardData.h"
#include "leaderboards/entity/TimedWinnablePrize.h"

namespace Korvane::Interactor::Leaderboards {

// The selected weekly wall (global or a club's), read page by page with the player's own row, the global
// wall's running prize and own row, and whether the last page read has changed on the server.
class ISelectedLeaderboardGateway {
public:
    using Rows = std::vector<Entity::LeaderboardData>;
    using ErrorCallback = std::function<void(const std::optional<std::string>&)>;
    using WeekCallback = std::function<void(const Rows& rows, bool isEmpty)>;
    // Rows of none: the global wall's page limit was reached and nothing was asked.
    using PageCallback = std::function<void(const std::optional<Rows>& rows, bool isThisWeek)>;
    using RowCallback = std::function<void(const Entity::LeaderboardData& row)>;

    static constexpr const char* GlobalId = "global";
    static constexpr const char* GlobalName = "WEEKLY WALL";
    static constexpr const char* ThisWeek = "this-week";
    static constexpr const char* PreviousWeek = "previous-week";

    virtual ~ISelectedLeaderboardGateway() = default;

    virtual bool IsGlobalSelected() const = 0;
    virtual bool IsAdmin() const = 0;
    virtual std::string SelectedLbId() const = 0;
    virtual std::string SelectedLbName() const = 0;
    virtual std::string SelectedLbPin() const = 0;
    virtual bool SelectLeaderboardById(const std::string& id) = 0;
    virtual void SelectGlobalLb() = 0;
    virtual void GetCurrentWeekLb(WeekCallback onSuccess, ErrorCallback onError) = 0;
    virtual void GetLastWeekLb(WeekCallback onSuccess, ErrorCallback onError) = 0;
    virtual void CheckIfLeaderboardHasUpdated(std::function<void(bool changed)> onSuccess,
                                              ErrorCallback onFailure) = 0;
    // None until a load of that week has read the own row.
    virtual const std::optional<Entity::LeaderboardData>& CurrentWeekUserPosition() const = 0;
    virtual const std::optional<Entity::LeaderboardData>& LastWeekUserPosition() const = 0;
    virtual std::shared_ptr<const Entity::TimedWinnablePrize> TimedWinnablePrize() const = 0;
    virtual bool HasTimedPrize() const = 0;
    virtual void GetCurrentLbPosition(const std::string& chosenWeek, RowCallback onSuccess,
                                      ErrorCallback onError) = 0;
    virtual const std::optional<Entity::LeaderboardData>& GlobalLbPosition() const = 0;
    virtual const Engine::Observable<Entity::LeaderboardData>& OnGlobalLbPositionUpdated() const = 0;
    virtual void GetLbNextPage(PageCallback onSuccess, ErrorCallback onError, bool isPreviousWeek) = 0;
};

}  // namespace Korvane::Interactor::Leaderboards
