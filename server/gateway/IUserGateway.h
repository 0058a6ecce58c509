#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Observable.h"
#include "frame/gateway/IPlayerNameSource.h"
#include "server/entity/User.h"

namespace Korvane::Gateway {

// The signed-in player's profile.
class IUserGateway : public IPlayerNameSource {
public:
    virtual ~IUserGateway() = default;

    // The current record: empty at start and after a clear, the read record after a profile read, none while
    // the profile is not ready on the server, partly filled after a failed read.
    virtual const std::optional<Entity::User>& User() const = 0;
    // The same record for the gateways that change one of its fields after a successful write; nullptr when
    // there is none.
    virtual Entity::User* EditableUser() = 0;
    virtual void ClearUserData() = 0;
    // Reads the profile; failures: "Unauthorized", "UserInfoNullResponse", "UserProfileIsNotReady", "exception".
    virtual void RefreshAccountData(std::function<void()> onSuccess,
                                    std::function<void(const std::optional<std::string>&)> onFailure) = 0;
    // Every successful read and every clear.
    virtual const Engine::Observable<Entity::User>& OnUserDataUpdated() const = 0;
    // The build number of the app (0 when unknown).
    virtual int ApplicationBuildVersion() const = 0;

    std::optional<std::string> PlayerDisplayName() const override {
        if (!User()) return std::nullopt;
        return User()->DisplayName;
    }
};

}  // namespace Korvane::Gateway
