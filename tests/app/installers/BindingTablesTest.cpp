/*
 * Compares the binding tables of the installers with hand-written lists of class names, so that a
 * row added, dropped, renamed or moved in the code fails until the list here changes too.
 * AllTables pairs the rows of a table with its expected list and a label, and the tests walk those
 * pairs. One test looks at names and order, which pending rows must satisfy as well, and another
 * looks at the class a bound row recorded. The last test checks the type-name shortening by
 * itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/installers/BootInstaller.h"
#include "app/installers/DashboardInstaller.h"
#include "app/installers/GameInstaller.h"
#include "app/installers/NotificationsInstaller.h"
#include "app/installers/ProjectConfigurationInstaller.h"
#include "app/installers/ProjectInstaller.h"
#include "app/installers/ProjectInstallerServer.h"

namespace {

using namespace Korvane::Delivery::Installers;
using Names = std::vector<std::string>;

// The intended wiring of the client, table by table, in binding order. The tables in the code must list exactly
// these rows in this order, whether a row is bound yet or still pending.
const Names ApplicationWide = {
    "AutoJoinLobbyWhenOpenedFromNotification", "RetrieveSubscribedPrivateGames", "DetectPrematureMatchResolved",
    "ReportEventRebootSafe", "SendReportOnNoConnectionWithHubsDetected", "ReportToAttribution",
    "ReportToProductAnalytics", "TelemetryExceptionHandler", "RegisterToTelemetry", "RegisterTelemetryProperty",
    "ReportToTelemetry", "ReportEvent", "TelemetryGateway", "GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch",
    "RetrieveLastWinner", "LastWinnerGateway", "SimulateLostInternet", "SetHttpTimeouts",
    "ConnectNotificationHubOnDashLoaded", "JoinPublicGame", "PublicGamesGateway", "RetrieveUpcomingPublicGame",
    "ActiveGameInfoGateway", "GameMediaGateway", "SchedulePushNotification", "CreateNotificationToRememberPrizeDetails",
    "FilterNotificationHubByActiveGameId", "CachePrivateTenantHistory", "RefreshPrivateContestPrizes",
    "SetPublicTenantIdOnAppStartedOrDashboardLoaded", "JoinPrivateGame", "SubscribeToPrivateGame",
    "SendEventUserReport", "CachePreviousWeekWall", "SendEventsToAttribution", "DetectNotConnectedToHubs",
    "GetGameMedia", "ShareFriendCode", "DetectApplicationEvents", "RecoverStateOnConnectionLost",
    "RecoverLobbyOrGameState", "GameHubGateway", "LobbyServiceGateway", "MatchServiceGateway",
    "NotificationServiceGateway", "GameStatusServiceGateway", "KickPlayer", "SelectLeaderboard", "DeleteLeaderboard",
    "JoinLeaderboard", "LeaveLeaderboard", "CreateLeaderboard", "AppWakeUp", "RebootApp", "SetHandType", "GetAvatar",
    "GetServerConfig", "LoadDashboard", "DeleteUser", "AnalyticsWrapper", "CopyTags", "ShowNativeModal",
    "SetMarketingMessages", "Logout", "SetPushNotifications", "AddFriendCode", "RegisterAccount", "SaveAvatar",
    "LoginUser", "GetGameStatus", "AudioConfigurationGateway", "UrlDownload", "ApiCaller",
};
const Names ServerGateways = {
    "ManageLeaderboardsServerGateway", "SelectedLeaderboardServerGateway", "CheckConnectionServerGateway",
    "PushNotificationsServerGateway", "PrizeServerGateway", "ServerConfigServerGateway", "AvatarServerGateway",
    "AccountSettingsServerGateway", "AccountServerGateway", "UserServerGateway", "PrivateGamesServerGateway",
};
const Names ViewObjects = {"IPlayAudio", "IShowToast", "IShowDialog"};
const Names ConfigurationAssets = {"ApplicationSettings", "AnimationConfig", "AudioConfig", "SpriteConfig"};
const Names Notifications = {"NotificationsAndroid"};
const Names Boot = {"StartAnalyticsTracking"};
// PublicGamesGateway is listed here and in ApplicationWide. A name repeated across tables is no
// error, because a table is compared with its own list alone.
const Names Dashboard = {
    "RefreshPrizesOnPublicGameRetrieved", "PublicGamesGateway", "RefreshAccountDataOnDashLoad", "RefreshPrizesOnDashLoad",
    "TrackDashboardEvents", "ClaimPrize", "IShowBackgroundHands", "IShowNewLeaderboard", "CellLeaderboard.Pool",
    "CellCustomLeaderboard.Factory", "PrivateGameDisplayer.Factory",
};
const Names Game = {
    "DetectGameInactivity", "CheckIfGameIsValidWhileWaitingForOpponent", "GameSpriteConfig", "SelectHandInBattle",
    "UseExtraLife", "DetectPlayerLivesLocally", "RecoverRejoinGameDataLocally", "AudioGameConfig", "IShowTension",
    "IShowStatus",
};

struct Table {
    const char* name;
    std::vector<BindingRow> rows;
    // Points at one of the constant lists above, which live as long as the program, so a Table can
    // be returned by value without copying the names.
    const Names* expected;
};

// Some tables come from static functions and others from an installer object. Those objects are
// locals that are gone once this returns; the tests afterwards read no more than row names, bound
// types and the pending state.
std::vector<Table> AllTables() {
    ProjectInstaller project;
    ProjectConfigurationInstaller configuration;
    DashboardInstaller dashboard;
    GameInstaller game;
    return {
        {"ProjectInstaller", ProjectInstaller::Rows(), &ApplicationWide},
        {"ProjectInstallerServer", ProjectInstallerServer::Rows(), &ServerGateways},
        {"ProjectInstaller views", project.ViewRows(), &ViewObjects},
        {"ProjectConfigurationInstaller", configuration.Rows(), &ConfigurationAssets},
        {"NotificationsInstaller", NotificationsInstaller::Rows(), &Notifications},
        {"BootInstaller", BootInstaller::Rows(), &Boot},
        {"DashboardInstaller", dashboard.Rows(), &Dashboard},
        {"GameInstaller", game.Rows(), &Game},
    };
}

TEST(BindingTablesTest, EveryTableListsItsClassesInWiringOrder) {
    // The sizes guard the lists themselves: a row deleted from both the code and the list would
    // still compare equal below, but the count would drop from 73 to 72 and fail here.
    EXPECT_EQ(ApplicationWide.size(), 73u);
    EXPECT_EQ(ServerGateways.size(), 11u);
    for (const auto& table : AllTables()) {
        // Vector equality covers length, spelling and position together, so two swapped rows fail
        // even though the same names are present.
        EXPECT_EQ(RowNames(table.rows), *table.expected) << table.name;
    }
}

TEST(BindingTablesTest, BoundRowsRecordTheClassTheyAreNamedFor) {
    for (const auto& table : AllTables()) {
        for (const auto& row : table.rows) {
            // A pending row has no class to compare yet. Its name and place are still checked by
            // the wiring-order test.
            if (row.IsPending()) continue;
            // Catches a row bound to the wrong class: one named ApiCaller but bound to UrlDownload
            // would pass the name comparison and fail here.
            EXPECT_EQ(row.boundType, row.name) << table.name;
        }
    }
}

TEST(BindingTablesTest, ShortTypeNamesDropNamespacesButKeepTemplateArguments) {
    EXPECT_EQ(ShortTypeName(typeid(ProjectInstaller)), "ProjectInstaller");
    // Searching backwards from position 0 can match at index 0 or not at all, so this is a
    // starts-with check. The rest of the text is left open because compilers spell template
    // arguments differently.
    EXPECT_EQ(ShortTypeName(typeid(std::vector<ProjectInstaller>)).rfind("vector<", 0), 0u);
}

}  // namespace
