#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Disposable.h"
#include "engine/core/Lifetime.h"
#include "engine/core/Resolver.h"
#include "leaderboards/interactor/IManageLeaderboardsGateway.h"

namespace Korvane::Gateway {
class ApiCaller;
class IUserGateway;
}  // namespace Korvane::Gateway

namespace Korvane::Gateway::Leaderboards {

// The player's clubs on the leaderboard service, under the current tenant.
class ManageLeaderboardsServerGateway final : public Interactor::Leaderboards::IManageLeaderboardsGateway,
                                              public Engine::Disposable {
public:
    // Reply records, members read without regard to case.
    struct Leaderboard {
        std::string Name;
        std::string Type;
        std::string Pin;
        std::string CreatedById;  // hyphenated lower-case GUID text (all zeros when missing)
        std::string Id;
    };
    struct Records {
        std::string Name;
        std::string Type;
        std::string Pin;
        std::string CreatedById;
        std::string Id;
        std::optional<std::vector<ManageLeaderboardsServerGateway::Leaderboard>> Leaderboards;
    };
    struct LeaderBoardInfo {
        std::optional<ManageLeaderboardsServerGateway::Records> Records;
    };

    void Inject(Engine::Resolver& resolve);
    void Setup(IUserGateway& user, ApiCaller& api);
    void Dispose() override { life.End(); }

    const std::vector<Entity::CustomLeaderboardItem>& JoinedLeaderboards() const override { return joined; }
    void RefreshLeaderboards(std::function<void()> onSuccess, ErrorCallback onError) override;
    void Join(const std::string& pin, std::function<void()> onSuccess, ErrorCallback onError) override;
    void Leave(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) override;
    void Delete(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) override;
    void Create(const std::string& name, std::function<void(const std::string&)> onSuccess,
                ErrorCallback onError) override;
    void KickPlayer(const std::string& playerId, const std::string& lbId, std::function<void()> onSuccess,
                    ErrorCallback onError) override;

    // A reply body read as the records; none when it is no JSON object.
    static std::optional<LeaderBoardInfo> Read(std::string_view body);
    // A JSON object of text members in the given order.
    static std::string TextBody(const std::vector<std::pair<std::string, std::string>>& members);

private:
    std::string PlayerId() const;
    void RefreshInBackground();

    IUserGateway* userGateway = nullptr;
    ApiCaller* apiCaller = nullptr;
    std::vector<Entity::CustomLeaderboardItem> joined;
    Engine::Lifetime life;
};

}  // namespace Korvane::Gateway::Leaderboards
