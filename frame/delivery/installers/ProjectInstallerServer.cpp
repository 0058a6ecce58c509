#include "frame/delivery/installers/ProjectInstallerServer.h"

namespace Korvane::Delivery::Installers {

ProjectInstallerServer::ProjectInstallerServer(Engine::Container& container) { BindRows(container, Rows()); }

std::vector<BindingRow> ProjectInstallerServer::Rows() {
    // One row per gateway, in binding order. Replace a Pending row with Single<Class, Interface>() in its place.
    return {
        Pending("ManageLeaderboardsServerGateway"),   // IManageLeaderboardsGateway
        Pending("SelectedLeaderboardServerGateway"),  // ISelectedLeaderboardGateway
        Pending("CheckConnectionServerGateway"),      // ICheckConnectionGateway
        Pending("PushNotificationsServerGateway"),    // IPushNotificationsGateway
        Pending("PrizeServerGateway"),                // IPrizeGateway
        Pending("ServerConfigServerGateway"),         // IServerConfigGateway
        Pending("AvatarServerGateway"),               // IAvatarGateway
        Pending("AccountSettingsServerGateway"),      // IAccountSettingsGateway
        Pending("AccountServerGateway"),              // IAccountGateway
        Pending("UserServerGateway"),                 // IUserGateway
        Pending("PrivateGamesServerGateway"),         // IPrivateGamesServerGateway
    };
}

}  // namespace Korvane::Delivery::Installers
