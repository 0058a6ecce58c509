/*
 * Reads the weekly walls page by page, together with the player's own position, for the wall
 * currently selected. A load first fetches page one through ReadPage and then the own row through
 * ReadPosition, and reports to the caller when both have arrived; further pages come one at a time
 * through GetLbNextPage. Each request carries an Asked snapshot, and StillCurrent compares it with
 * the present selection and the week's generation to tell late replies. Setup or Inject must run
 * before a club is selected or a request is sent, since both go through the stored pointers.
 */
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"

#include "engine/core/TaggedLog.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/IUserGateway.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway::Leaderboards {

namespace {
constexpr Engine::TaggedLog ClassLog{"SelectedLeaderboardServerGateway"};

// Keeps the low 32 bits and reads them as signed, so a larger value wraps instead of being
// clamped: 4294967297 becomes 1 and 2147483648 becomes -2147483648.
int32_t Low32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
}  // namespace

void SelectedLeaderboardServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<Interactor::Leaderboards::IManageLeaderboardsGateway>(), resolve.Get<IUserGateway>(),
          resolve.Get<ApiCaller>());
}

void SelectedLeaderboardServerGateway::Setup(Interactor::Leaderboards::IManageLeaderboardsGateway& clubs,
                                             IUserGateway& user, ApiCaller& api) {
    manageLeaderboardsGateway = &clubs;
    userServerGateway = &user;
    apiCaller = &api;
}

// Looks the id up among the clubs already joined, without a request. An unknown id returns false
// and leaves the present selection and its generations as they were.
bool SelectedLeaderboardServerGateway::SelectLeaderboardById(const std::string& id) {
    for (const auto& item : manageLeaderboardsGateway->JoinedLeaderboards()) {
        if (item.id != id) continue;
        selectedLbName = item.name;
        selectedLbPin = item.pin;
        isAdmin = item.isAdmin;
        leaderboardId = id;
        // The timed prize is taken from the global wall, so it must not outlive a switch to a
        // club.
        timedPrize.reset();
        // Both weeks move on, even when the same club is chosen again: the wall id would then
        // still match, and just the generation tells the earlier requests apart.
        ++thisGeneration;
        ++previousGeneration;
        return true;
    }
    return false;
}

void SelectedLeaderboardServerGateway::SelectGlobalLb() {
    selectedLbName = GlobalName;
    leaderboardId = GlobalId;
    isAdmin = false;
    ++thisGeneration;
    ++previousGeneration;
}

// Copies the state by value, so a callback can hold it while the members change. A week text other
// than ThisWeek gets the previous week's page and generation.
SelectedLeaderboardServerGateway::Asked SelectedLeaderboardServerGateway::Ask(const std::string& askedWeek) const {
    const bool thisWeek = askedWeek == ThisWeek;
    return Asked{leaderboardId, askedWeek, thisWeek ? thisPage : previousPage,
                 thisWeek ? thisGeneration : previousGeneration};
}

// If this week was loaded at generation 4, its next pages carry 4; a new load moves the counter to
// 5 and a reply still carrying 4 is late. The page number is not compared, so pages 2 and 3 of one
// load both pass.
bool SelectedLeaderboardServerGateway::StillCurrent(const Asked& asked) const {
    return asked.leaderboardId == leaderboardId &&
           asked.generation == (asked.week == ThisWeek ? thisGeneration : previousGeneration);
}

// For wall "abc", week "w" and page 2 this gives "Leaderboard/abc/w?page=2&pageSize=50". The
// change check compares replies to this same path, so paging and checking have to build it here.
std::string SelectedLeaderboardServerGateway::PagePath(const Asked& asked) const {
    return "Leaderboard/" + asked.leaderboardId + "/" + asked.week + "?page=" + std::to_string(asked.page) +
           "&pageSize=" + PageSize;
}

// Late replies still reach onPage, because the two callers treat them differently: GetLbNextPage
// drops them, while LoadWeek goes on to the position. The callback captures this, which is why
// Send is given life, ended in Dispose.
void SelectedLeaderboardServerGateway::ReadPage(const Asked& asked,
                                                std::function<void(const Entity::Leaderboard&)> onPage,
                                                ErrorCallback onError) {
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Leaderboard, PagePath(asked),
                RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [this, asked, onPage = std::move(onPage), onError](const Engine::HttpResponse& answer) {
                // The hash is taken of the text as it came, before anything reads it; only a reply to the wall
                // and week the state still describes stands for "the last page read".
                if (StillCurrent(asked) && asked.week == week) cachedLbHash = Hash(answer.body);
                auto data = Read(answer.body);
                if (!data) {
                    ClassLog.Error("Wall page is no JSON object");
                    if (onError) onError(std::string("exception"));
                    return;
                }
                Entity::Leaderboard page;
                // A reply without records is still a success: the page stays empty and has no end
                // date.
                if (data->Records) {
                    page.PrizeDescription = data->Records->Prize;
                    page.EndDate = data->Records->ExpiredAt;
                    for (const auto& player : data->Records->Players) page.Data.push_back(Convert(player));
                }
                if (onPage) onPage(page);
            },
            onError);
}

// Chains two requests, and onSuccess waits for the second; an error in either one goes to onError
// instead.
void SelectedLeaderboardServerGateway::LoadWeek(bool thisWeek, WeekCallback onSuccess, ErrorCallback onError) {
    // A previous-week load leaves this week's counter alone: the rows of this week already shown stay valid.
    if (thisWeek) {
        week = ThisWeek;
        thisPage = 1;
        previousPage = 1;
        ++thisGeneration;
        ++previousGeneration;
    } else {
        week = PreviousWeek;
        previousPage = 1;
        ++previousGeneration;
    }
    // The snapshot has to follow the resets and increments above. Taken earlier, it would hold the
    // old generation, and the load's own reply would count as late.
    const Asked asked = Ask(week);
    ReadPage(
        asked,
        [this, asked, thisWeek, onSuccess, onError](const Entity::Leaderboard& read) {
            // The page passed in lives just for this callback, while the position arrives later,
            // so a shared copy carries the rows across.
            auto page = std::make_shared<Entity::Leaderboard>(read);
            // The first snapshot is passed on rather than a new one, so the own row is asked for
            // the same wall and week as the page, even if the selection changed in between.
            ReadPosition(
                asked,
                [this, asked, thisWeek, page, onSuccess](const Entity::LeaderboardData& own) {
                    page->User = own;
                    if (thisWeek) {
                        currentWeekUserPosition = own;
                        // Only the global wall's own load, still selected, names the running prize, and only
                        // when the page said when it ends.
                        if (asked.leaderboardId.find(GlobalId) != std::string::npos && StillCurrent(asked)) {
                            if (page->EndDate) {
                                timedPrize = std::make_shared<Entity::TimedWinnablePrize>(page->PrizeDescription,
                                                                                          *page->EndDate);
                            } else {
                                ClassLog.Warning("Wall page without an end date: no timed prize");
                            }
                        }
                    } else {
                        lastWeekUserPosition = own;
                    }
                    // The second argument is true when the first page came without rows.
                    if (onSuccess) onSuccess(page->Data, page->Data.empty());
                },
                onError);
        },
        onError);
}

void SelectedLeaderboardServerGateway::GetCurrentWeekLb(WeekCallback onSuccess, ErrorCallback onError) {
    LoadWeek(true, std::move(onSuccess), std::move(onError));
}

void SelectedLeaderboardServerGateway::GetLastWeekLb(WeekCallback onSuccess, ErrorCallback onError) {
    LoadWeek(false, std::move(onSuccess), std::move(onError));
}

// The stored hash is compared but not replaced, so a changed wall keeps being reported as changed
// until ReadPage stores a new one.
void SelectedLeaderboardServerGateway::CheckIfLeaderboardHasUpdated(std::function<void(bool)> onSuccess,
                                                                    ErrorCallback onFailure) {
    // Asks again for the page last requested, not for page one: after a load and one next page
    // that is page 2, the page whose hash is cached.
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Leaderboard, PagePath(Ask(week)),
                RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [this, onSuccess](const Engine::HttpResponse& answer) {
                if (onSuccess) onSuccess(Hash(answer.body) != cachedLbHash);
            },
            onFailure);
}

// Takes the week from the caller and leaves the week and page counters alone, so a position can be
// asked between two pages without disturbing the paging.
void SelectedLeaderboardServerGateway::GetCurrentLbPosition(const std::string& chosenWeek, RowCallback onSuccess,
                                                            ErrorCallback onError) {
    ReadPosition(Ask(chosenWeek), std::move(onSuccess), std::move(onError));
}

// Builds the own row from two sources: name and avatar from the local user, rank and victories
// from the reply. When the reply has no records, the row still goes to onSuccess with the name and
// avatar alone.
void SelectedLeaderboardServerGateway::ReadPosition(const Asked& asked, RowCallback onSuccess,
                                                    ErrorCallback onError) {
    ClassLog.Info("Getting player position for " + asked.week);
    const std::string wall = asked.leaderboardId == GlobalId ? std::string(GlobalId) : asked.leaderboardId;
    RestRequest(*apiCaller, Engine::HttpMethod::Get, MicroService::Leaderboard,
                "Leaderboard/my/" + wall + "/" + asked.week + "/position", RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [this, asked, onSuccess](const Engine::HttpResponse& answer) {
                auto data = Read(answer.body);
                Entity::LeaderboardData row;
                if (const auto& user = userServerGateway->User()) {
                    row.DisplayName = user->DisplayName;
                    row.AvatarUrl = user->AvatarUrl;
                }
                if (data && data->Records) {
                    row.Position = Low32(data->Records->Rank);
                    row.Victories = Low32(data->Records->TotalVictories);
                    // The own row of the global wall's running week, asked while that wall was selected.
                    if (asked.leaderboardId == GlobalId && asked.week == ThisWeek &&
                        asked.leaderboardId == leaderboardId) {
                        // Stored before it is announced, so an observer that reads
                        // GlobalLbPosition sees the same row.
                        globalLbPosition = row;
                        globalLbPositionUpdated.OnNext(row);
                    }
                }
                if (onSuccess) onSuccess(row);
            },
            onError);
}

// After a load the counter is 1, so four calls ask for pages 2 to 5. On the global wall a fifth
// call finds 5 and ends without a request; on a club's wall it asks for page 6.
void SelectedLeaderboardServerGateway::GetLbNextPage(PageCallback onSuccess, ErrorCallback onError,
                                                     bool isPreviousWeek) {
    // A reference, so the increments below reach the member itself, from which Ask then takes the
    // page number.
    int& counter = isPreviousWeek ? previousPage : thisPage;
    if (counter < GlobalPageLimit) {
        ++counter;
    } else if (IsGlobalSelected()) {
        // No rows at all, as opposed to an empty list, marks the end of the global wall.
        if (onSuccess) onSuccess(std::nullopt, !isPreviousWeek);
        return;
    } else {
        ++counter;  // a club's wall has no page limit
    }
    // The week follows the paging as well, because ReadPage caches a hash just for this week and
    // the change check asks for it.
    week = isPreviousWeek ? PreviousWeek : ThisWeek;
    const Asked asked = Ask(week);
    ReadPage(
        asked,
        [this, asked, onSuccess](const Entity::Leaderboard& page) {
            if (!StillCurrent(asked)) {
                ClassLog.Info("Dropped a next page of an earlier load: " + asked.leaderboardId + " " + asked.week);
                return;
            }
            if (onSuccess) onSuccess(page.Data, asked.week == ThisWeek);
        },
        [this, asked, onError](const std::optional<std::string>& error) {
            if (!StillCurrent(asked)) return;
            if (onError) onError(error);
        });
}

int32_t SelectedLeaderboardServerGateway::Hash(std::string_view text) {
    uint32_t hash = 2166136261u;  // FNV-1a
    // Bytes are taken as unsigned: a signed char above 127 would be sign-extended and flip the
    // upper bits in the XOR. The multiplication wraps at 32 bits, as the algorithm expects; "a"
    // gives 0xE40C292C, which is negative as the returned int32_t.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

// First and last names are not carried over. An unset name or photo stays unset in the row.
Entity::LeaderboardData SelectedLeaderboardServerGateway::Convert(const Player& player) {
    Entity::LeaderboardData row;
    row.UserId = player.Id;
    row.DisplayName = player.UserName;
    row.AvatarUrl = player.ProfilePhoto;
    row.Position = Low32(player.Rank);
    row.Victories = Low32(player.TotalVictories);
    return row;
}

}  // namespace Korvane::Gateway::Leaderboards
