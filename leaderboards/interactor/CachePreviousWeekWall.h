#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CompositeDisposable.h"
#include "engine/core/Disposable.h"
#include "engine/core/Initializable.h"
#include "engine/core/Resolver.h"
#include "leaderboards/entity/LeaderboardData.h"

namespace Engine {
class IClock;
class IPreferences;
}  // namespace Engine

namespace Korvane::Interactor::Leaderboards {

// The previous week's wall kept in the preferences, one copy per wall under its PIN ("GLOBAL" for the global
// wall). A copy is current while the week it was saved in (and that week's year) is the current one of the
// device's local calendar.
class CachePreviousWeekWall final : public Engine::Initializable, public Engine::Disposable {
public:
    struct LastWeekWallData {
        std::optional<std::vector<Entity::LeaderboardData>> Data;
        std::optional<Entity::LeaderboardData> Position;
        bool EmptyLast = false;

        bool operator==(const LastWeekWallData&) const = default;
    };

    static constexpr const char* CachedLastWeekWallTimeKey = "CachedLastWeekWallTimeKey";
    static constexpr const char* CachedLastWeekWallDataKey = "CachedLastWeekWallDataKey";

    void Inject(Engine::Resolver& resolve);
    // Without a clock the main loop's is read.
    void Setup(Engine::IPreferences& preferences, const Engine::IClock* clock = nullptr);
    void Initialize() override {}
    void Dispose() override { disposables.Dispose(); }

    bool HasLatestPreviousWeekWall(const std::string& pin) const;
    void Save(const std::string& pin, const std::vector<Entity::LeaderboardData>& leaderboardData,
              const std::optional<Entity::LeaderboardData>& userPosition, bool isEmptyLast);
    void Load(const std::string& pin);
    std::vector<Entity::LeaderboardData> LoadLeaderboardData() const;
    std::optional<Entity::LeaderboardData> LoadUserPosition() const;
    bool LoadLIsEmptyLast() const;

    // The stamp of the current week: year × 100 + week number.
    int CurrentWeekStamp() const;

    static std::string Write(const LastWeekWallData& data);
    static std::optional<LastWeekWallData> ReadStored(std::string_view text);

private:
    Engine::CompositeDisposable disposables;
    Engine::IPreferences* preferences = nullptr;
    const Engine::IClock* clock = nullptr;
    std::optional<LastWeekWallData> lastWeekWallData;
};

}  // namespace Korvane::Interactor::Leaderboards
