/*
 * Keeps one copy of last week's wall per PIN in the preferences, as a data text and a week stamp
 * under two keys. HasLatestPreviousWeekWall tells whether the stored copy is usable, Load brings
 * it into memory, and the remaining readers answer from that memory alone. Save writes to the
 * preferences without touching the loaded copy, so a Load must follow before saved rows can be
 * read back.
 */
#include "leaderboards/interactor/CachePreviousWeekWall.h"

#include "engine/core/MainLoop.h"
#include "engine/core/SystemClock.h"
#include "engine/core/TaggedLog.h"
#include "engine/prefs/IPreferences.h"
#include "leaderboards/entity/WeekOfYear.h"

namespace Korvane::Interactor::Leaderboards {

namespace {
constexpr Engine::TaggedLog ClassLog{"CachePreviousWeekWall"};
}

void CachePreviousWeekWall::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Engine::IPreferences>(), resolve.TryGet<Engine::IClock>());
}

void CachePreviousWeekWall::Setup(Engine::IPreferences& prefs, const Engine::IClock* wallClock) {
    preferences = &prefs;
    clock = wallClock;
}

// The clock is chosen anew at each call: the given one, else the main loop's, else the system's,
// so a loop that starts later is still picked up.
int CachePreviousWeekWall::CurrentWeekStamp() const {
    static const Engine::SystemClock systemClock;
    const Engine::IClock* source = clock;
    if (source == nullptr) {
        Engine::MainLoop* loop = Engine::MainLoop::CurrentOrNull();
        source = loop ? &loop->Clock() : static_cast<const Engine::IClock*>(&systemClock);
    }
    return Entity::WeekOfYear::Of(source->LocalNow()).Stamp();
}

bool CachePreviousWeekWall::HasLatestPreviousWeekWall(const std::string& pin) const {
    // A copy without readable data counts as absent, whatever its week.
    if (!ReadStored(preferences->GetString(CachedLastWeekWallDataKey + pin))) return false;
    // A missing stamp reads as 0, which no year and week produce. A copy stamped 202407 stops
    // matching once the week is 202408.
    return preferences->GetInt(CachedLastWeekWallTimeKey + pin, 0) == CurrentWeekStamp();
}

void CachePreviousWeekWall::Save(const std::string& pin, const std::vector<Entity::LeaderboardData>& rows,
                                 const std::optional<Entity::LeaderboardData>& userPosition, bool isEmptyLast) {
    preferences->DeleteKey(CachedLastWeekWallDataKey + pin);
    preferences->SetString(CachedLastWeekWallDataKey + pin, Write(LastWeekWallData{rows, userPosition, isEmptyLast}));
    // The stamp goes last: if saving stops before it, the new data stays under the old stamp and
    // is not taken for newer than it was.
    preferences->SetInt(CachedLastWeekWallTimeKey + pin, CurrentWeekStamp());
}

// The stamp is not looked at here, so callers check it first. On missing or unreadable data the
// wall loaded before stays in memory.
void CachePreviousWeekWall::Load(const std::string& pin) {
    const std::string key = CachedLastWeekWallDataKey + pin;
    if (!preferences->HasKey(key)) {
        ClassLog.Error("Attempting to load last week from cache but have no saved data.");
        return;
    }
    if (auto read = ReadStored(preferences->GetString(key))) {
        lastWeekWallData = std::move(*read);
    } else {
        ClassLog.Error("The stored last week could not be read.");
    }
}

// Nothing loaded and a copy stored without rows both give an empty list.
std::vector<Entity::LeaderboardData> CachePreviousWeekWall::LoadLeaderboardData() const {
    if (!lastWeekWallData || !lastWeekWallData->Data) return {};
    return *lastWeekWallData->Data;
}

std::optional<Entity::LeaderboardData> CachePreviousWeekWall::LoadUserPosition() const {
    if (!lastWeekWallData) return std::nullopt;
    return lastWeekWallData->Position;
}

bool CachePreviousWeekWall::LoadLIsEmptyLast() const { return lastWeekWallData && lastWeekWallData->EmptyLast; }

}  // namespace Korvane::Interactor::Leaderboards
