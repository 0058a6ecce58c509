#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "engine/core/Subject.h"
#include "leaderboards/entity/Leaderboard.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"
#include "leaderboards/interactor/ISelectedLeaderboardGateway.h"

namespace Korvane::Gateway {
class ApiCaller;
class IUserGateway;
}  // namespace Korvane::Gateway

namespace Korvane::Gateway::Leaderboards {

// The weekly walls of the leaderboard service, always under the public tenant. Every request remembers the
// wall and week it asked for: a reply that arrives after the selection or the week's load has moved on is not
// read against the new state (a next page of an older load is dropped; an own row of an earlier wall never
// becomes the global one).
class SelectedLeaderboardServerGateway final : public Interactor::Leaderboards::ISelectedLeaderboardGateway,
                                               public Engine::Disposable {
public:
    // Reply records, members read without regard to case.
    struct Player {
        std::optional<std::string> UserName;
        int64_t TotalVictories = 0;
        int64_t Rank = 0;
        std::string FirstName;
        std::string LastName;
        std::optional<std::string> ProfilePhoto;
        std::string Id;  // hyphenated lower-case GUID text (all zeros when missing)
    };
    struct PaginationInfo {
        int64_t Page = 0;
        int64_t PageSize = 0;
        int64_t Total = 0;
    };
    struct Records {
        std::vector<Player> Players;
        SelectedLeaderboardServerGateway::PaginationInfo PaginationInfo;
        std::string Prize;
        std::optional<Engine::DateTime> ExpiredAt;
        int64_t TotalVictories = 0;
        int64_t Rank = 0;
    };
    struct AllLeaderBoardData {
        std::optional<SelectedLeaderboardServerGateway::Records> Records;
    };

    static constexpr const char* PageSize = "50";
    static constexpr int GlobalPageLimit = 5;

    void Inject(Engine::Resolver& resolve);
    void Setup(Interactor::Leaderboards::IManageLeaderboardsGateway& clubs, IUserGateway& user, ApiCaller& api);
    void Dispose() override { life.End(); }

    bool IsGlobalSelected() const override { return leaderboardId == GlobalId; }
    bool IsAdmin() const override { return isAdmin; }
    std::string SelectedLbId() const override { return leaderboardId; }
    std::string SelectedLbName() const override { return selectedLbName; }
    std::string SelectedLbPin() const override { return selectedLbPin; }
    bool SelectLeaderboardById(const std::string& id) override;
    void SelectGlobalLb() override;
    void GetCurrentWeekLb(WeekCallback onSuccess, ErrorCallback onError) override;
    void GetLastWeekLb(WeekCallback onSuccess, ErrorCallback onError) override;
    void CheckIfLeaderboardHasUpdated(std::function<void(bool)> onSuccess, ErrorCallback onFailure) override;
    const std::optional<Entity::LeaderboardData>& CurrentWeekUserPosition() const override {
        return currentWeekUserPosition;
    }
    const std::optional<Entity::LeaderboardData>& LastWeekUserPosition() const override {
        return lastWeekUserPosition;
    }
    std::shared_ptr<const Entity::TimedWinnablePrize> TimedWinnablePrize() const override { return timedPrize; }
    bool HasTimedPrize() const override { return timedPrize != nullptr; }
    void GetCurrentLbPosition(const std::string& chosenWeek, RowCallback onSuccess, ErrorCallback onError) override;
    const std::optional<Entity::LeaderboardData>& GlobalLbPosition() const override { return globalLbPosition; }
    const Engine::Observable<Entity::LeaderboardData>& OnGlobalLbPositionUpdated() const override {
        return globalLbPositionUpdated;
    }
    void GetLbNextPage(PageCallback onSuccess, ErrorCallback onError, bool isPreviousWeek) override;

    // A reply body read as the records; none when it is no JSON object.
    static std::optional<AllLeaderBoardData> Read(std::string_view body);
    static Entity::LeaderboardData Convert(const Player& player);
    // The 32-bit hash of a body text kept for the change check.
    static int32_t Hash(std::string_view text);

private:
    // What a request asked for, kept with it until its reply is handled.
    struct Asked {
        std::string leaderboardId;
        std::string week;
        int page = 1;
        uint64_t generation = 0;  // of that week's counter
    };

    Asked Ask(const std::string& week) const;
    bool StillCurrent(const Asked& asked) const;
    std::string PagePath(const Asked& asked) const;
    void ReadPage(const Asked& asked, std::function<void(const Entity::Leaderboard&)> onPage,
                  ErrorCallback onError);
    void LoadWeek(bool thisWeek, WeekCallback onSuccess, ErrorCallback onError);
    void ReadPosition(const Asked& asked, RowCallback onSuccess, ErrorCallback onError);

    Interactor::Leaderboards::IManageLeaderboardsGateway* manageLeaderboardsGateway = nullptr;
    IUserGateway* userServerGateway = nullptr;
    ApiCaller* apiCaller = nullptr;
    bool isAdmin = false;
    std::string selectedLbName;
    std::string selectedLbPin;
    std::optional<Entity::LeaderboardData> currentWeekUserPosition;
    std::optional<Entity::LeaderboardData> lastWeekUserPosition;
    std::shared_ptr<const Entity::TimedWinnablePrize> timedPrize;
    std::optional<Entity::LeaderboardData> globalLbPosition;
    Engine::Subject<Entity::LeaderboardData> globalLbPositionUpdated;
    std::string week = ThisWeek;
    int thisPage = 1;
    int previousPage = 1;
    std::string leaderboardId = GlobalId;
    int32_t cachedLbHash = 0;
    // Moved on by every load of the week and every selection: a next page asked under an older value is late.
    uint64_t thisGeneration = 0;
    uint64_t previousGeneration = 0;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Leaderboards
