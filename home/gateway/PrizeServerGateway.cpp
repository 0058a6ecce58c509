/*
 * Keeps the player's prizes in memory, picks the one to offer, and sends claims to the game
 * service. A refresh parses the reply into PrizeInfo records, converts them to shared Prize
 * records, replaces the list, chooses the actionable prize and then notifies observers. The list
 * and the actionable prize share the same records, so a change such as a claim turning one pending
 * shows in both. Setup or Inject must come before Initialize, which subscribes to prize
 * notifications, and before any request. Dispose ends the subscription and the Lifetime the
 * requests are tied to.
 */
#include "home/gateway/PrizeServerGateway.h"

#include <algorithm>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/IsoDateTime.h"
#include "engine/core/Resolver.h"
#include "engine/core/TaggedLog.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "engine/json/Json.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/INotificationServiceGateway.h"
#include "server/gateway/MicroService.h"
#include "server/gateway/RestRequest.h"

namespace Korvane::Gateway {

namespace {
constexpr Engine::TaggedLog ClassLog{"PrizeServerGateway"};
constexpr const char* PrizePath = "Prize";
constexpr const char* PositionPath = "Leaderboard/my/global/previous-week/position";

using Engine::Json;

Engine::Guid GuidOf(const nlohmann::json& object, std::string_view name) {
    auto text = Json::String(object, name);
    return text ? Engine::Guid::Parse(*text).value_or(Engine::Guid{}) : Engine::Guid{};
}

// Numbers outside the 32-bit range are clamped before the cast: 3000000000 becomes 2147483647. A
// missing number is 0.
int32_t Int32Of(const nlohmann::json& object, std::string_view name) {
    auto value = Json::Int(object, name).value_or(0);
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Only a value that is no object gives none. A missing field falls back to an empty text, zero, a
// default Guid or no date, so an incomplete prize is still kept.
std::optional<PrizeServerGateway::PrizeInfo> ReadInfo(const nlohmann::json& object) {
    if (!object.is_object()) return std::nullopt;
    PrizeServerGateway::PrizeInfo info;
    info.Status = Json::String(object, "Status").value_or("");
    if (auto at = Json::String(object, "AwardedAt")) info.AwardedAt = Engine::IsoDateTime::Parse(*at);
    info.PrizePosition = Json::String(object, "PrizePosition").value_or("");
    info.PrizeType = Json::String(object, "PrizeType").value_or("");
    info.PlayerId = GuidOf(object, "PlayerId");
    info.HostId = GuidOf(object, "HostId");
    info.Victories = Int32Of(object, "Victories");
    info.Matches = Int32Of(object, "Matches");
    info.venueName = Json::String(object, "venueName").value_or("");
    info.claimInstruction = Json::String(object, "claimInstruction").value_or("");
    info.PrizeDescription = Json::String(object, "PrizeDescription").value_or("");
    info.PrizeLongDescription = Json::String(object, "PrizeLongDescription").value_or("");
    // Assigned only when sent, so that the "Cash" default of PrizeInfo survives a reply without a
    // category.
    if (auto category = Json::String(object, "PrizeCategory")) info.PrizeCategory = *category;
    info.Id = GuidOf(object, "Id");
    info.TotalSurvived = Json::Int(object, "TotalSurvived").value_or(0);
    info.ClaimInstructionsCategory = Json::String(object, "ClaimInstructionsCategory").value_or("");
    return info;
}
}  // namespace

std::optional<PrizeServerGateway::PrizesRetrieved> PrizeServerGateway::PrizesRetrieved::Read(std::string_view body) {
    auto root = Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    PrizesRetrieved out;
    if (const auto* list = Json::Member(*root, "PrizesInfo"); list && list->is_array()) {
        // Set before the first element is read, so that an empty array stays distinct from a reply
        // without an array, where PrizesInfo is none.
        out.PrizesInfo.emplace();
        for (const auto& element : *list) {
            if (auto info = ReadInfo(element)) out.PrizesInfo->push_back(std::move(*info));
        }
    }
    return out;
}

std::optional<PrizeServerGateway::SurvivedData> PrizeServerGateway::SurvivedData::Read(std::string_view body) {
    auto root = Json::Parse(body);
    if (!root || !root->is_object()) return std::nullopt;
    SurvivedData out;
    if (const auto* info = Json::Member(*root, "SurvivedInfo")) out.SurvivedInfo = ReadInfo(*info);
    return out;
}

// Gives one prize for each info, in the same order. TenantId is not filled in here, although
// ClaimPrize picks the tenant by it.
std::vector<Entity::Prize> PrizeServerGateway::Convert(const std::vector<PrizeInfo>& infos) {
    std::vector<Entity::Prize> out;
    out.reserve(infos.size());
    for (const auto& info : infos) {
        Entity::Prize prize;
        prize.Id = info.Id.ToString();
        prize.Pending = info.Status == "Pending";
        prize.Type = info.PrizeType;
        prize.AwardedOn = info.AwardedAt ? Engine::IsoDateTime::FormatUtc(*info.AwardedAt) : std::string();
        prize.PrizeDescription = info.PrizeDescription;
        // The position "3th" is turned into "3rd"; other values pass unchanged.
        prize.Position = info.PrizePosition == "3th" ? "3rd" : info.PrizePosition;
        prize.Category = info.PrizeCategory;
        prize.LongDescription = info.PrizeLongDescription;
        prize.Matches = info.Matches;
        prize.Victories = info.Victories;
        prize.ClaimInstructions = info.claimInstruction;
        prize.VenueName = info.venueName;
        prize.ClaimInstructionsCategory = info.ClaimInstructionsCategory;
        out.push_back(std::move(prize));
    }
    return out;
}

std::string PrizeServerGateway::ClaimBody(const std::string& prizeId, const std::optional<std::string>& email) {
    nlohmann::ordered_json body;
    body["claimRequestId"] = prizeId;
    // The key is written either way. ClaimPrize passes a string, so an empty e-mail goes out from
    // there as an empty text and not as null.
    body["email"] = email ? nlohmann::ordered_json(*email) : nlohmann::ordered_json(nullptr);
    return body.dump();
}

void PrizeServerGateway::Inject(Engine::Resolver& resolve) {
    Setup(resolve.Get<ApiCaller>(),
          resolve.TryGet<Interactor::Communication::MicroServices::INotificationServiceGateway>());
    // Without a wall store in the container the function stays empty, and HasUnclaimedWeeklyPrize
    // asks the server.
    if (auto* walls = resolve.TryGet<Interactor::Leaderboards::CachePreviousWeekWall>()) {
        storedPreviousWeekVictories = StoredGlobalVictories(*walls);
    }
}

PrizeServerGateway::StoredPreviousWeekVictories PrizeServerGateway::StoredGlobalVictories(
    Interactor::Leaderboards::CachePreviousWeekWall& walls) {
    // The returned function holds a reference to walls, which must therefore outlive it. The wall
    // is read anew on each call, not when the function is made.
    return [&walls]() -> std::optional<int32_t> {
        if (!walls.HasLatestPreviousWeekWall(GlobalWallPin)) return std::nullopt;
        walls.Load(GlobalWallPin);
        // A stored wall without the player's row cannot say how many matches the player survived: the server
        // is asked instead.
        const auto position = walls.LoadUserPosition();
        if (!position) return std::nullopt;
        return position->Victories;
    };
}

void PrizeServerGateway::Setup(ApiCaller& apiCaller,
                               Interactor::Communication::MicroServices::INotificationServiceGateway* notificationHub) {
    api = &apiCaller;
    notifications = notificationHub;
}

void PrizeServerGateway::Initialize() {
    // Without a notification gateway nothing is subscribed, and the list changes only when
    // RefreshUserPrizes is called directly. The handler captures this, so the subscription is put
    // into disposables for Dispose to end.
    if (notifications) disposables.Add(notifications->OnPrizeReceived().Subscribe([this] { RefreshUserPrizes(); }));
}

void PrizeServerGateway::Dispose() {
    disposables.Dispose();
    life.End();
}

void PrizeServerGateway::RefreshUserPrizes() {
    RestRequest(*api, Engine::HttpMethod::Get, MicroService::Game, PrizePath, RestRequest::Headers::PlayerPublic)
        .Send(
            life,
            [this](const Engine::HttpResponse& answer) {
                // An empty body counts as an answer of no prizes and clears the list, unlike a
                // body with an empty or missing PrizesInfo below.
                if (answer.body.empty()) {
                    ReplacePrizes({});
                    return;
                }
                auto read = PrizesRetrieved::Read(answer.body);
                if (!read || !read->PrizesInfo || read->PrizesInfo->empty()) {
                    // A body without prizes is no answer about them: the list stays as it was.
                    ClassLog.Warning("No prizes data retrieved, rawData: " + answer.body);
                    return;
                }
                const auto& first = read->PrizesInfo->front();
                if (first.venueName != "Korvane") ClassLog.Warning("Caught wrong venueName: " + first.venueName);
                ReplacePrizes(Convert(*read->PrizesInfo));
            },
            [](const std::optional<std::string>& error) { ClassLog.Error(error.value_or("")); });
}

// The new choice is made before observers are notified, so they see list and actionable prize in
// step. The records are created afresh, so a pointer handed out earlier no longer belongs to the
// list.
void PrizeServerGateway::ReplacePrizes(std::vector<Entity::Prize> list) {
    prizes.clear();
    for (auto& prize : list) prizes.push_back(std::make_shared<Entity::Prize>(std::move(prize)));
    FindActionablePrize();
    prizesChanged.OnNext(0);
}

void PrizeServerGateway::FindActionablePrize() {
    // Cleared first, so that a list without a claimable or pending prize leaves no earlier choice
    // behind.
    actionablePrize = nullptr;
    if (prizes.empty()) return;
    // This reorders the member itself, so HasUnclaimedWeeklyPrize also walks the prizes from the
    // earliest award on. Equal dates keep their order.
    std::stable_sort(prizes.begin(), prizes.end(),
                     [](const PrizePtr& a, const PrizePtr& b) { return a->AwardedDate() < b->AwardedDate(); });
    // The group outranks the date: with a weekly prize awarded on 1 May and a contest prize on 8
    // May, both claimable, the contest prize is chosen because its group is searched first.
    const auto groups = {std::pair{false, Entity::Status::Claimable}, std::pair{true, Entity::Status::Claimable},
                         std::pair{false, Entity::Status::Pending}, std::pair{true, Entity::Status::Pending}};
    for (auto [weekly, status] : groups) {
        for (const auto& prize : prizes) {
            if (prize->IsLeaderboardPrize() == weekly && prize->GetStatus() == status) {
                actionablePrize = prize;
                return;
            }
        }
    }
}

// Returns the first weekly prize that is not pending, or null. Survived is set before the return
// when the stored wall knows the value; otherwise the prize is returned without waiting and the
// server's answer fills it in later.
Interactor::Communication::IPrizeGateway::PrizePtr PrizeServerGateway::HasUnclaimedWeeklyPrize() {
    for (const auto& prize : prizes) {
        if (!prize->IsLeaderboardPrize() || prize->Pending) continue;
        if (auto stored = storedPreviousWeekVictories ? storedPreviousWeekVictories() : std::nullopt) {
            prize->Survived = *stored;
            return prize;
        }
        // Held weakly, so that a running request does not keep a replaced prize alive; an answer
        // for a record that is gone is dropped.
        std::weak_ptr<Entity::Prize> record = prize;
        GetSurvivedLastWeekGlobal(
            [record](int32_t survived) {
                if (auto held = record.lock()) held->Survived = survived;
            },
            [](const std::optional<std::string>& error) {
                ClassLog.Error("Error getting survived matches: " + error.value_or(""));
            });
        return prize;
    }
    return nullptr;
}

void PrizeServerGateway::GetSurvivedLastWeekGlobal(std::function<void(int32_t)> onSuccess, ErrorCallback onError) {
    RestRequest(*api, Engine::HttpMethod::Get, MicroService::Leaderboard, PositionPath,
                RestRequest::Headers::JsonAndTenant)
        .Header("Authorization", api->BearerToken())
        .Send(
            life,
            [onSuccess = std::move(onSuccess)](const Engine::HttpResponse& answer) {
                // A reply that is unreadable or lacks SurvivedInfo still reaches onSuccess, as 0.
                int64_t total = 0;
                if (auto read = SurvivedData::Read(answer.body); read && read->SurvivedInfo) {
                    total = read->SurvivedInfo->TotalSurvived;
                }
                const auto clamped = static_cast<int32_t>(std::clamp<int64_t>(
                    total, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
                if (onSuccess) onSuccess(clamped);
            },
            std::move(onError));
}

void PrizeServerGateway::GetPrizesForSpecificTenant(const std::string& tenantId,
                                                    std::function<void(const PrizeList&)> onSuccess,
                                                    ErrorCallback onError) {
    RestRequest(*api, Engine::HttpMethod::Get, MicroService::Game, PrizePath, RestRequest::Headers::Player)
        .Header("x-tenant-id", tenantId)
        .Send(
            life,
            [tenantId, onSuccess](const Engine::HttpResponse& answer) {
                // An empty or unreadable body ends in onSuccess with an empty list. The prizes
                // held for the public tenant are not touched.
                PrizeList list;
                if (!answer.body.empty()) {
                    ClassLog.Info("Prizes for tenant: " + tenantId + " - " + answer.body);
                    auto read = PrizesRetrieved::Read(answer.body);
                    if (read && read->PrizesInfo) list = Convert(*read->PrizesInfo);
                }
                if (onSuccess) onSuccess(list);
            },
            [onError](const std::optional<std::string>& error) {
                ClassLog.Error(error.value_or(""));
                if (onError) onError(error);
            });
}

// Of the personal details only the e-mail is sent; the unnamed parameters are ignored. A prize
// without a TenantId is claimed under the public headers.
void PrizeServerGateway::ClaimPrize(const Entity::Prize& prize, const std::string&, const std::string& email,
                                    const std::string&, const std::string&, std::function<void()> onSuccess,
                                    ErrorCallback onError) {
    RestRequest request(*api, Engine::HttpMethod::Post, MicroService::Game, PrizePath,
                        RestRequest::Headers::PlayerPublic);
    if (!prize.TenantId.empty()) request.Header("x-tenant-id", prize.TenantId);
    request.Body(ClaimBody(prize.Id, email));
    request.Send(
        life,
        [this, id = prize.Id, publicPrize = prize.TenantId.empty(), onSuccess](const Engine::HttpResponse&) {
            // The held prizes come from the public list, so only a public claim is marked here.
            // The search goes by id, since a refresh may have replaced the records meanwhile.
            // HasUnclaimedWeeklyPrize skips the prize from then on, while the actionable prize is
            // chosen anew only by FindActionablePrize.
            if (publicPrize) {
                for (const auto& held : prizes) {
                    if (held->Id == id) held->Pending = true;
                }
            }
            if (onSuccess) onSuccess();
        },
        std::move(onError));
}

}  // namespace Korvane::Gateway
