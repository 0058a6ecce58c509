#pragma once
// The hub gateways and the use cases around them, wired as the app-wide container wires them (initialise steps in
// binding order), on fake hub connections, a fake user and account, and the REST core of ServerRig.
#include <memory>
#include <string>

#include "contest/gateway/ActiveGameInfoGateway.h"
#include "contest/interactor/GetGameStatus.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "engine/json/Guid.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HubConnectionFactory.h"
#include "server/entity/GameInfoEntity.h"
#include "server/gateway/CheckConnectionServerGateway.h"
#include "server/gateway/GameHubGateway.h"
#include "server/gateway/GameStatusServiceGateway.h"
#include "server/gateway/LobbyServiceGateway.h"
#include "server/gateway/MatchServiceGateway.h"
#include "server/gateway/NotificationServiceGateway.h"
#include "server/interactor/ConnectNotificationHubOnDashLoaded.h"
#include "server/interactor/DetectApplicationEvents.h"
#include "server/interactor/DetectNotConnectedToHubs.h"
#include "server/interactor/FilterNotificationHubByActiveGameId.h"
#include "server/interactor/GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch.h"
#include "server/interactor/LoadDashboard.h"
#include "server/interactor/LoginUser.h"
#include "server/interactor/RecoverStateOnConnectionLost.h"
#include "server/interactor/SendReportOnNoConnectionWithHubsDetected.h"
#include "tests/server/ServerRig.h"
#include "tests/server/hubs/HubFakes.h"
#include "tests/support/FakeHubConnection.h"

namespace HubTests {

namespace MS = Korvane::Gateway::Communication::MicroServices;

inline const std::string LocalPlayerId = "11111111-1111-1111-1111-111111111111";
inline const std::string OpponentId = "22222222-2222-2222-2222-222222222222";
inline const std::string ContestId = "33333333-3333-3333-3333-333333333333";
inline const std::string LobbyId = "44444444-4444-4444-4444-444444444444";
inline const std::string MatchId = "55555555-5555-5555-5555-555555555555";

// A contest whose lobby opened an hour ago and that starts in an hour.
Korvane::Entity::GameInfoEntity TestContest(const Engine::IClock& clock, const std::string& id = ContestId);

// A battle record as the server sends it ("MatchFound", "MatchStateChange").
std::string MatchChangedJson(const std::string& result = "Not known", bool needAskForGoldenLife = false,
                             const std::string& matchId = MatchId, int localMatches = 3, int localVictories = 2);
// The battle alone, as in the "ReconnectToMatch" reply's payload.
std::string MatchContextJson(const std::string& result = "Not known", const std::string& matchId = MatchId,
                             bool needAskForGoldenLife = false, int localMatches = 3, int localVictories = 2);
std::string NotificationJson(const std::string& type, const std::string& contestId, const std::string& message = "",
                             bool withGame = true);

class HubRig {
public:
    // Against the loopback server: the real HTTP client and hub connections trusting `caFile`, the settings'
    // addresses on `domain`, and the real contest-status gateway.
    struct LoopbackOptions {
        std::string domain;
        std::string caFile;
    };

    HubRig();
    explicit HubRig(const LoopbackOptions& loopback);
    ~HubRig();

    // Signs the player in (fires LoginUser.OnLoggedIn).
    void SignIn();
    // The newest game-hub and notification-hub connections (none made yet: a test failure).
    TestSupport::FakeHubConnection& GameHub();
    TestSupport::FakeHubConnection& NotificationHub();
    size_t GameHubCount() const;
    size_t NotificationHubCount() const;
    // Holds the test contest as the active contest and connects the game hub for it.
    void EnterContest();
    // A server invocation on the newest game-hub connection.
    void PushGame(const std::string& method, const std::string& argumentJson);

    ServerTests::ServerRig base;
    // Declared before the gateways: the connections they own go first.
    std::unique_ptr<Engine::HttpClient> realHttp;
    std::unique_ptr<Engine::HubConnectionFactory> realConnections;
    MS::GameStatusServiceGateway realStatus;
    TestSupport::FakeHubConnectionFactory connections;
    FakeUserGateway user;
    FakeAccountGateway account;
    FakeDialog dialog;
    FakeGameStatusGateway gameStatus;
    FakeReachability reachability;

    Korvane::Gateway::ActiveGameInfoGateway active;
    Korvane::Interactor::RecoverLobbyOrGameState recover;
    Korvane::Interactor::LoginUser login;
    Korvane::Interactor::LoadDashboard dashboard;
    Korvane::Interactor::DetectApplicationEvents appEvents;
    Korvane::Interactor::Communication::GetGameStatus getGameStatus;
    Korvane::Interactor::Communication::GetCurrentMatchInfoWhenReconnectedToGameHubWhileInAMatch matchInfo;
    Korvane::Interactor::Communication::ConnectNotificationHubOnDashLoaded connectOnDash;
    Korvane::Interactor::Communication::FilterNotificationHubByActiveGameId filter;
    MS::GameHubGateway gameHub;
    MS::LobbyServiceGateway lobby;
    MS::MatchServiceGateway match;
    MS::NotificationServiceGateway notification;
    Korvane::Interactor::DetectNotConnectedToHubs watchdog;
    Korvane::Interactor::SendReportOnNoConnectionWithHubsDetected watchdogReports;
    Korvane::Interactor::RecoverStateOnConnectionLost recoverState;
    Korvane::Gateway::CheckConnectionServerGateway checkConnection;

private:
    void Wire(Engine::IHubConnectionFactory& factory, MS::IGameStatusServiceGateway& status);
};

}  // namespace HubTests
