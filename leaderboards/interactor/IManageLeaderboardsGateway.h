#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "leaderboards/entity/CustomLeaderboardItem.h"

namespace Korvane::Interactor::Leaderboards {

// The clubs the player has joined, and creating, joining, leaving, deleting and pruning them.
class IManageLeaderboardsGateway {
public:
    using ErrorCallback = std::function<void(const std::optional<std::string>&)>;

    virtual ~IManageLeaderboardsGateway() = default;

    // The client sets no limit of its own on the number of clubs.
    virtual bool HitLeaderboardLimit() const { return false; }
    virtual const std::vector<Entity::CustomLeaderboardItem>& JoinedLeaderboards() const = 0;
    virtual void RefreshLeaderboards(std::function<void()> onSuccess, ErrorCallback onError) = 0;
    // `pin`: the club's PIN as typed. A refusal hands over the reply's body as it is.
    virtual void Join(const std::string& pin, std::function<void()> onSuccess, ErrorCallback onError) = 0;
    virtual void Leave(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) = 0;
    virtual void Delete(const std::string& id, std::function<void()> onSuccess, ErrorCallback onError) = 0;
    // onSuccess gets the new club's PIN. A refusal hands over the reply's body as it is.
    virtual void Create(const std::string& name, std::function<void(const std::string& pin)> onSuccess,
                        ErrorCallback onError) = 0;
    virtual void KickPlayer(const std::string& playerId, const std::string& lbId, std::function<void()> onSuccess,
                            ErrorCallback onError) = 0;
};

}  // namespace Korvane::Interactor::Leaderboards
