/*
 * Fills the app-wide container in three steps: the class table from Rows, then the part that
 * ProjectInstallerServer handles, then the three view objects from ViewRows. The tables only
 * describe bindings, and BindRows carries them out one row at a time. The views come last because
 * binding the audio player also injects it on the spot, which already resolves a class from the
 * first table. BuildRoot sets the view fields, and that must happen before InstallBindings runs,
 * since ViewRows copies the pointers as they stand.
 */
#include "app/installers/ProjectInstaller.h"

#include "app/installers/ProjectInstallerServer.h"
#include "contest/gateway/ActiveGameInfoGateway.h"
#include "contest/gateway/GameMediaGateway.h"
#include "contest/gateway/PublicGamesGateway.h"
#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "contest/interactor/DetectPrematureMatchResolved.h"
#include "contest/interactor/GetGameMedia.h"
#include "contest/interactor/JoinPublicGame.h"
#include "contest/interactor/RetrieveUpcomingPublicGame.h"
#include "contest/interactor/GetGameStatus.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "frame/delivery/audio/PlayAudio.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/entity/CopyTags.h"
#include "frame/gateway/AudioConfigurationGateway.h"
#include "frame/gateway/IAudioConfigurationGateway.h"
#include "frame/interactor/IPlayAudio.h"
#include "home/gateway/LastWinnerGateway.h"
#include "home/interactor/CachePrivateTenantHistory.h"
#include "home/interactor/JoinPrivateGame.h"
#include "home/interactor/RefreshPrivateContestPrizes.h"
#include "telemetry/interactor/CreateNotificationToRememberPrizeDetails.h"
#include "home/interactor/AddFriendCode.h"
#include "home/interactor/ShareFriendCode.h"
#include "home/interactor/RetrieveLastWinner.h"
#include "home/interactor/RetrieveSubscribedPrivateGames.h"
#include "home/interactor/SubscribeToPrivateGame.h"
#include "leaderboards/interactor/CachePreviousWeekWall.h"
#include "leaderboards/interactor/CreateLeaderboard.h"
#include "leaderboards/interactor/DeleteLeaderboard.h"
#include "leaderboards/interactor/JoinLeaderboard.h"
#include "leaderboards/interactor/KickPlayer.h"
#include "leaderboards/interactor/LeaveLeaderboard.h"
#include "leaderboards/interactor/SelectLeaderboard.h"
#include "server/gateway/ApiCaller.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/LobbyServiceGateway.h"
#include "server/gateway/MatchServiceGateway.h"
#include "server/gateway/NotificationServiceGateway.h"
#include "server/gateway/UrlDownload.h"
#include "server/interactor/AppWakeUp.h"
#include "server/interactor/ConnectNotificationHubOnDashLoaded.h"
#include "server/interactor/DeleteUser.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/DetectNotConnectedToHubs.h"
#include "server/interactor/FilterNotificationHubByActiveGameId.h"
#include "server/interactor/GetAvatar.h"
#include "server/interactor/GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch.h"
#include "home/interactor/SetPublicTenantIdOnAppStartedOrDashboardLoaded.h"
#include "server/interactor/GetServerConfig.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/Logout.h"
#include "server/interactor/RebootApp.h"
#include "server/interactor/RecoverStateOnConnectionLost.h"
#include "server/interactor/RegisterAccount.h"
#include "server/interactor/SaveAvatar.h"
#include "server/interactor/SendReportOnNoConnectionWithHubsDetected.h"
#include "server/interactor/SetHandType.h"
#include "server/interactor/SetHttpTimeouts.h"
#include "server/interactor/SetMarketingMessages.h"
#include "server/interactor/SimulateLostInternet.h"
#include "telemetry/interactor/RegisterTelemetryProperty.h"
#include "telemetry/interactor/RegisterToTelemetry.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportEventRebootSafe.h"
#include "telemetry/interactor/ReportToTelemetry.h"
#include "telemetry/gateway/TelemetryGateway.h"
#include "telemetry/interactor/AnalyticsWrapper.h"
#include "telemetry/interactor/ReportToAttribution.h"
#include "telemetry/interactor/ReportToProductAnalytics.h"
#include "telemetry/interactor/SchedulePushNotification.h"
#include "telemetry/interactor/SendEventUserReport.h"
#include "telemetry/interactor/SendEventsToAttribution.h"
#include "telemetry/interactor/SetPushNotifications.h"
#include "telemetry/interactor/ShowNativeModal.h"
#include "telemetry/interactor/TelemetryExceptionHandler.h"

namespace Korvane::Delivery::Installers {

// Building this table creates none of the listed classes: each row holds a function that registers
// its class once BindRows calls it. The first template argument is the class to create and the
// others are further types that lead to the same instance, so RebootApp and ISoftReboot resolve to
// one object. A class listed without interfaces, such as ApiCaller, is resolved by its own type.
// AudioConfigurationGateway is the one lazy row: it is not created with the container but when
// something first asks for it. PublicGamesGateway also appears in the dashboard's table, which
// gives that scene an instance of its own.
std::vector<BindingRow> ProjectInstaller::Rows() {
    // One row per class, in binding order: creation and initialise order follow it. Replace a Pending row with
    // Single<Class, Interfaces...>() in its place; never move a row. The comment names the interfaces.
    return {
        Single<Interactor::AutoJoinLobbyWhenOpenedFromNotification>(),
        Single<Interactor::Communication::RetrieveSubscribedPrivateGames>(),
        Single<Interactor::Game::DetectPrematureMatchResolved>(),
        Single<Interactor::Tracking::ReportEventRebootSafe, Interactor::Tracking::IReportEventRebootSafe>(),
        Single<Interactor::SendReportOnNoConnectionWithHubsDetected>(),
        Single<Interactor::Tracking::Attribution::ReportToAttribution>(),
        Single<Interactor::Tracking::ProductAnalytics::ReportToProductAnalytics>(),
        Single<Interactor::Tracking::Telemetry::TelemetryExceptionHandler>(),
        Single<Interactor::Tracking::Telemetry::RegisterToTelemetry>(),
        Single<Interactor::Tracking::Telemetry::RegisterTelemetryProperty, Interactor::Tracking::Telemetry::IRegisterTelemetryProperty>(),
        Single<Interactor::Tracking::Telemetry::ReportToTelemetry>(),
        Single<Interactor::Tracking::ReportEvent, Interactor::Tracking::IReportEvent>(),
        Single<Gateway::Telemetry::TelemetryGateway, Interactor::Tracking::Telemetry::ITelemetryFunctions>(),
        Single<Interactor::Communication::GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch>(),
        Single<Interactor::Communication::RetrieveLastWinner>(),
        Single<Gateway::LastWinnerGateway, Gateway::ILastWinnerGateway>(),
        Single<Interactor::SimulateLostInternet>(),
        Single<Interactor::SetHttpTimeouts>(),
        Single<Interactor::Communication::ConnectNotificationHubOnDashLoaded>(),
        Single<Interactor::Game::JoinPublicGame>(),
        Single<Gateway::PublicGamesGateway, Gateway::IPublicGamesGateway>(),
        Single<Interactor::RetrieveUpcomingPublicGame>(),
        Single<Gateway::ActiveGameInfoGateway, Interactor::IActiveGameInfoGateway>(),
        Single<Gateway::GameMediaGateway, Gateway::IGameMediaGateway>(),
        Single<Interactor::MobileNotifications::SchedulePushNotification>(),
        Single<Interactor::Communication::CreateNotificationToRememberPrizeDetails>(),
        Single<Interactor::Communication::FilterNotificationHubByActiveGameId>(),
        Single<Interactor::Game::CachePrivateTenantHistory>(),
        Single<Interactor::Communication::RefreshPrivateContestPrizes>(),
        Single<Interactor::SetPublicTenantIdOnAppStartedOrDashboardLoaded>(),
        Single<Interactor::Game::JoinPrivateGame>(),
        Single<Interactor::Game::SubscribeToPrivateGame>(),
        Single<Interactor::SendEventUserReport>(),
        Single<Interactor::Leaderboards::CachePreviousWeekWall>(),
        Single<Interactor::SendEventsToAttribution>(),
        Single<Interactor::DetectNotConnectedToHubs>(),
        Single<Interactor::GetGameMedia>(),
        Single<Interactor::ShareFriendCode, Interactor::IShareFriendCode>(),
        Single<Interactor::DetectApplicationEvents>(),
        Single<Interactor::RecoverStateOnConnectionLost>(),
        Single<Interactor::RecoverLobbyOrGameState, Interactor::IRecoverLobbyOrGameState>(),
        Single<Gateway::Communication::MicroServices::GameHubGateway>(),
        Single<Gateway::Communication::MicroServices::LobbyServiceGateway, Interactor::Communication::MicroServices::ILobbyServiceGateway>(),
        Single<Gateway::Communication::MicroServices::MatchServiceGateway, Interactor::Communication::MicroServices::IMatchServiceGateway>(),
        Single<Gateway::Communication::MicroServices::NotificationServiceGateway, Interactor::Communication::MicroServices::INotificationServiceGateway>(),
        Single<Gateway::Communication::MicroServices::GameStatusServiceGateway, Gateway::Communication::MicroServices::IGameStatusServiceGateway>(),
        Single<Interactor::Leaderboards::KickPlayer>(),
        Single<Interactor::Leaderboards::SelectLeaderboard>(),
        Single<Interactor::Leaderboards::DeleteLeaderboard>(),
        Single<Interactor::Leaderboards::JoinLeaderboard>(),
        Single<Interactor::Leaderboards::LeaveLeaderboard>(),
        Single<Interactor::Leaderboards::CreateLeaderboard>(),
        Single<Interactor::AppWakeUp>(),
        Single<Interactor::RebootApp, Interactor::ISoftReboot>(),
        Single<Interactor::SetHandType>(),
        Single<Interactor::GetAvatar>(),
        Single<Interactor::GetServerConfig>(),
        Single<Interactor::LoadDashboard>(),
        Single<Interactor::DeleteUser>(),
        Single<Interactor::Tracking::AnalyticsWrapper>(),
        Single<Entity::CopyTags>(),
        Single<Interactor::Mobile::ShowNativeModal, Interactor::Mobile::IShowNativeModal>(),
        Single<Interactor::SetMarketingMessages>(),
        Single<Interactor::Logout>(),
        Single<Interactor::Communication::SetPushNotifications>(),
        Single<Interactor::Communication::AddFriendCode>(),
        Single<Interactor::RegisterAccount>(),
        Single<Interactor::SaveAvatar>(),
        Single<Interactor::LoginUser>(),
        Single<Interactor::Communication::GetGameStatus, Interactor::Communication::IGetGameStatus>(),
        LazySingle<Gateway::AudioConfigurationGateway, Gateway::IAudioConfigurationGateway>(),
        Single<Gateway::UrlDownload, Gateway::IUrlDownload>(),
        Single<Gateway::ApiCaller>(),
    };
}

// Makes the rows for the three objects that the persistent root has already built, so the
// container neither creates nor disposes them. Each is bound by its interface alone: other classes
// ask for IPlayAudio, IShowToast or IShowDialog, not for the view classes. `context` may be null
// and matters only for injecting the audio player.
std::vector<BindingRow> ProjectInstaller::ViewRows(ProjectContext* context) {
    // The local lets the closure below capture the pointer itself instead of `this`, so the row
    // does not depend on the installer's field afterwards. It also keeps the concrete type for the
    // injection, while the row exposes only the interface.
    PlayAudio* audio = playAudio;
    // The row is named after the interface, so with a null player the log reads "No object was set
    // for IPlayAudio; it is not bound".
    BindingRow audioRow = Instance<Interactor::IPlayAudio>(audio, "ProjectInstaller");
    // The audio player is injected with the container's bindings as soon as it is bound: this is the first
    // resolution of the lazy audio-settings gateway.
    audioRow.bind = [bindInstance = audioRow.bind, audio, context](Engine::Container& container) {
        // The plain binding runs first, so IPlayAudio is registered before the player is injected.
        // The closure needs its own copy of that function because it replaces it in audioRow.bind;
        // calling audioRow.bind from here would call this closure again.
        bindInstance(container);
        // bindInstance has already logged the missing object, so this only keeps the null pointer
        // from being dereferenced below.
        if (audio == nullptr) return;
        // Both branches inject inside this row, before the toast and dialog rows have run.
        // Whatever the player resolves during injection must therefore be bound by an earlier
        // step, not by the rows that follow.
        if (context != nullptr) {
            context->InjectNow(*audio);
        } else {
            audio->Inject(container);
        }
    };
    // The audio row stays first and carries the extra injection step; the other two only bind
    // their object. A null toastView or dialogView affects its own row and leaves the others as
    // they are.
    return {
        std::move(audioRow),
        Instance<Interactor::IShowToast>(toastView, "ProjectInstaller"),
        Instance<Interactor::IShowDialog>(dialogView, "ProjectInstaller"),
    };
}

// The order of these steps is a requirement, not a matter of style: each one may rely on what the
// steps before it have registered, as the audio row does.
void ProjectInstaller::InstallBindings(Engine::Container& container) {
    // This registers AudioConfigurationGateway. If the view rows ran first, the audio player would
    // be injected before this installer had bound its settings gateway.
    BindRows(container, Rows());
    // No method is called on this object afterwards: constructing it with the container is the
    // whole step, so the variable must stay even though nothing reads it.
    ProjectInstallerServer server(container);
    // BuildRoot puts the context on the same object as this installer, so GetComponent finds it
    // there. Where there is no context the lookup result may be null, and the audio player is then
    // injected straight from the container.
    BindRows(container, ViewRows(GetComponent<ProjectContext>()));
}

}  // namespace Korvane::Delivery::Installers
