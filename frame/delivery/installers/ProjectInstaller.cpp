/*
 * Fills the app-wide container from ordered tables of binding rows. InstallBindings applies the
 * main table, then the server table, and last the rows for objects that already exist: the audio
 * player, the toast and the dialog. That order matters because the audio row injects its player
 * while it is being bound, so the bindings the player asks for must already be in the container.
 */
#include "frame/delivery/installers/ProjectInstaller.h"

#include "frame/delivery/PlayAudio.h"
#include "frame/delivery/installers/ProjectContext.h"
#include "frame/delivery/installers/ProjectInstallerServer.h"
#include "frame/gateway/AudioConfigurationGateway.h"
#include "frame/gateway/IAudioConfigurationGateway.h"
#include "frame/interactor/IPlayAudio.h"
#include "server/interactor/RebootApp.h"
#include "telemetry/interactor/ReportEvent.h"
#include "telemetry/interactor/ReportEventRebootSafe.h"

namespace Korvane::Delivery::Installers {

// Only describes the bindings: nothing reaches a container until InstallBindings hands the table
// to BindRows. A Single or LazySingle row names the class first and then any interface it is bound
// to, while a Pending row holds just a name as text.
std::vector<BindingRow> ProjectInstaller::Rows() {
    // One row per class, in binding order: creation and initialise order follow it. Replace a Pending row with
    // Single<Class, Interfaces...>() in its place; never move a row. The comment names the interfaces.
    return {
        Pending("AutoJoinLobbyWhenOpenedFromNotification"),
        Pending("RetrieveSubscribedPrivateGames"),
        Pending("DetectPrematureMatchResolved"),
        Single<Interactor::Tracking::ReportEventRebootSafe, Interactor::Tracking::IReportEventRebootSafe>(),
        Pending("SendReportOnNoConnectionWithHubsDetected"),
        Pending("ReportToAttribution"),
        Pending("ReportToProductAnalytics"),
        Pending("TelemetryExceptionHandler"),
        Pending("RegisterToTelemetry"),
        Pending("RegisterTelemetryProperty"),  // IRegisterTelemetryProperty
        Pending("ReportToTelemetry"),
        Single<Interactor::Tracking::ReportEvent, Interactor::Tracking::IReportEvent>(),
        Pending("TelemetryGateway"),  // ITelemetryFunctions
        Pending("GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch"),
        Pending("RetrieveLastWinner"),
        Pending("LastWinnerGateway"),  // ILastWinnerGateway
        Pending("SimulateLostInternet"),
        Pending("SetHttpTimeouts"),
        Pending("ConnectNotificationHubOnDashLoaded"),
        Pending("JoinPublicGame"),
        Pending("PublicGamesGateway"),  // IPublicGamesGateway
        Pending("RetrieveUpcomingPublicGame"),
        Pending("ActiveGameInfoGateway"),  // IActiveGameInfoGateway
        Pending("GameMediaGateway"),       // IGameMediaGateway
        Pending("SchedulePushNotification"),
        Pending("CreateNotificationToRememberPrizeDetails"),
        Pending("FilterNotificationHubByActiveGameId"),
        Pending("CachePrivateTenantHistory"),
        Pending("RefreshPrivateContestPrizes"),
        Pending("SetPublicTenantIdOnAppStartedOrDashboardLoaded"),
        Pending("JoinPrivateGame"),
        Pending("SubscribeToPrivateGame"),
        Pending("SendEventUserReport"),
        Pending("CachePreviousWeekWall"),
        Pending("SendEventsToAttribution"),
        Pending("DetectNotConnectedToHubs"),
        Pending("GetGameMedia"),
        Pending("ShareFriendCode"),
        Pending("DetectApplicationEvents"),
        Pending("RecoverStateOnConnectionLost"),
        Pending("RecoverLobbyOrGameState"),
        Pending("GameHubGateway"),
        Pending("LobbyServiceGateway"),         // ILobbyServiceGateway
        Pending("MatchServiceGateway"),         // IMatchServiceGateway
        Pending("NotificationServiceGateway"),  // INotificationServiceGateway
        Pending("GameStatusServiceGateway"),    // IGameStatusServiceGateway
        Pending("KickPlayer"),
        Pending("SelectLeaderboard"),
        Pending("DeleteLeaderboard"),
        Pending("JoinLeaderboard"),
        Pending("LeaveLeaderboard"),
        Pending("CreateLeaderboard"),
        Pending("AppWakeUp"),
        Single<Interactor::RebootApp>(),
        Pending("SetHandType"),
        Pending("GetAvatar"),
        Pending("GetServerConfig"),
        Pending("LoadDashboard"),
        Pending("DeleteUser"),
        Pending("AnalyticsWrapper"),
        Pending("CopyTags"),
        Pending("ShowNativeModal"),
        Pending("SetMarketingMessages"),
        Pending("Logout"),
        Pending("SetPushNotifications"),
        Pending("AddFriendCode"),
        Pending("RegisterAccount"),
        Pending("SaveAvatar"),
        Pending("LoginUser"),
        Pending("GetGameStatus"),
        LazySingle<Gateway::AudioConfigurationGateway, Gateway::IAudioConfigurationGateway>(),
        Pending("UrlDownload"),  // IUrlDownload
        Pending("ApiCaller"),
    };
}

// Makes the rows for the objects held in the installer's fields, each bound to its interface. The
// context may be null, in which case the audio player is injected straight from the container
// being filled.
std::vector<BindingRow> ProjectInstaller::ViewRows(ProjectContext* context) {
    // A local copy lets the lambda below capture the pointer by value, so the row does not depend
    // on this installer once it is made.
    PlayAudio* audio = playAudio;
    BindingRow audioRow = Instance<Interactor::IPlayAudio>(audio, "ProjectInstaller");
    // The audio player is injected with the container's bindings as soon as it is bound: this is the first
    // resolution of the lazy audio-settings gateway.
    audioRow.bind = [bindInstance = audioRow.bind, audio, context](Engine::Container& container) {
        // Binding comes first, so the player is already registered under its interface when its
        // own injection runs.
        bindInstance(container);
        // Without a player the instance row is still bound as usual, and only the injection is
        // skipped.
        if (audio == nullptr) return;
        if (context != nullptr) {
            // Going through the context records the player as injected, so the later pass over the
            // root's waiting objects skips it. The direct call below leaves no such record.
            context->InjectNow(*audio);
        } else {
            audio->Inject(container);
        }
    };
    // The vector copies its elements out of the initializer list even though the audio row is
    // moved into it, so whatever the lambda captures must stay copyable. The toast and the dialog
    // get no early injection; they wait for the pass that ProjectContext makes after the container
    // has created its objects.
    return {
        std::move(audioRow),
        Instance<Interactor::IShowToast>(toastView, "ProjectInstaller"),
        Instance<Interactor::IShowDialog>(dialogView, "ProjectInstaller"),
    };
}

void ProjectInstaller::InstallBindings(Engine::Container& container) {
    BindRows(container, Rows());
    // Used only for its constructor, which binds the server rows at this point in the order.
    ProjectInstallerServer server(container);
    // The context is looked up on the installer's own object, which is where ProjectContext::Build
    // finds its component installers.
    BindRows(container, ViewRows(GetComponent<ProjectContext>()));
}

}  // namespace Korvane::Delivery::Installers
