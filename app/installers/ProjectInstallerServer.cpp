/*
 * Binds the app-wide server gateways into a container. Constructing the object does all the work:
 * the constructor hands the table from Rows to BindRows together with the caller's container, and
 * the object has no fields, so it need not outlive that call. The table pairs each concrete
 * gateway with the interfaces under which its users ask for it.
 */
#include "app/installers/ProjectInstallerServer.h"

#include "home/gateway/PrivateGamesServerGateway.h"
#include "home/gateway/PrizeServerGateway.h"
#include "leaderboards/gateway/ManageLeaderboardsServerGateway.h"
#include "leaderboards/gateway/SelectedLeaderboardServerGateway.h"
#include "server/gateway/AccountServerGateway.h"
#include "server/gateway/AccountSettingsServerGateway.h"
#include "server/gateway/AvatarServerGateway.h"
#include "server/gateway/CheckConnectionServerGateway.h"
#include "server/gateway/ServerConfigServerGateway.h"
#include "server/gateway/UserServerGateway.h"
#include "telemetry/gateway/PushNotificationsServerGateway.h"

namespace Korvane::Delivery::Installers {

// Needs a live container only for the length of this call, since no reference to it is kept here.
ProjectInstallerServer::ProjectInstallerServer(Engine::Container& container) { BindRows(container, Rows()); }

// Builds a fresh table on each call and touches no container, so the list can be read without
// binding anything. The user gateway's row names two interfaces, so UserServerGateway answers for
// both IUserGateway and IPlayerNameSource.
std::vector<BindingRow> ProjectInstallerServer::Rows() {
    // One row per gateway, in binding order. Replace a Pending row with Single<Class, Interface>() in its place.
    return {
        Single<Gateway::Leaderboards::ManageLeaderboardsServerGateway, Interactor::Leaderboards::IManageLeaderboardsGateway>(),
        Single<Gateway::Leaderboards::SelectedLeaderboardServerGateway, Interactor::Leaderboards::ISelectedLeaderboardGateway>(),
        Single<Gateway::CheckConnectionServerGateway, Gateway::ICheckConnectionGateway>(),
        Single<Gateway::PushNotificationsServerGateway, Gateway::IPushNotificationsGateway>(),
        Single<Gateway::PrizeServerGateway, Interactor::Communication::IPrizeGateway>(),
        Single<Gateway::ServerConfigServerGateway, Gateway::IServerConfigGateway>(),
        Single<Gateway::AvatarServerGateway, Gateway::IAvatarGateway>(),
        Single<Gateway::AccountSettingsServerGateway, Gateway::IAccountSettingsGateway>(),
        Single<Gateway::AccountServerGateway, Gateway::IAccountGateway>(),
        Single<Gateway::UserServerGateway, Gateway::IUserGateway, Gateway::IPlayerNameSource>(),
        Single<Gateway::PrivateGamesServerGateway, Gateway::IPrivateGamesServerGateway>(),
    };
}

}  // namespace Korvane::Delivery::Installers
