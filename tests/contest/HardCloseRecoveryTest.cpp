// The contest records that survive a killed app, the resume at the next sign-in, the rejoin cache and the
// one-shot automatic join.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "server/gateway/GameEntityOperations.h"
#include "contest/interactor/AutoJoinLobbyWhenOpenedFromNotification.h"
#include "contest/interactor/RecoverLobbyOrGameState.h"
#include "contest/interactor/RecoverRejoinGameDataLocally.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "tests/support/StreamRecorder.h"

namespace HubTests {
namespace {

using Korvane::Gateway::GameEntityOperations;
using Korvane::Interactor::RecoverLobbyOrGameState;
using nlohmann::json;

// The tests write and read the preferences under these keys directly, so both strings must equal
// the ones the recovery uses, or the checks would look at records it never touches.
constexpr const char* LobbyKey = "lobbyDataForRecover";
constexpr const char* GameKey = "GameStartedDataForRecover";

// A successful reply to "Join": status 1 with a payload for ContestId. The failing replies further
// down carry status 2 and no payload.
std::string JoinReply() {
    return json{{"status", 1},
                {"message", "ok"},
                {"payload", {{"state", "Open"}, {"totalJoinedPlayers", 3}, {"gameId", ContestId}}}}
        .dump();
}

// Runs one recovery against the hub rig. The rig is declared before the recovery and so outlives
// it, and the destructor disposes the recovery while everything it was set up with still exists.
class Recovery : public ::testing::Test {
protected:
    Recovery() {
        recovery.Setup(rig.prefs, rig.reboot);
        // The last argument takes the place of the scene loader: a requested scene is noted by
        // name and nothing is loaded.
        recovery.SetupRecording(rig.login, rig.lobby, rig.match, rig.notification, rig.api, rig.active,
                                [this](std::string_view scene) { loaded.emplace_back(scene); });
        recovery.Initialize();
    }
    ~Recovery() override { recovery.Dispose(); }

    // Takes the contest to the joined state: the hub has to be connected before the join, and the
    // recovery reacts to the reply rather than to the request. A failed ASSERT_TRUE leaves this
    // helper but not the calling test.
    void JoinLobby() {
        rig.EnterContest();
        rig.GameHub().RaiseConnected();
        rig.lobby.JoinLobby(*rig.active.Game(), false);
        auto index = rig.GameHub().FindPending("Join");
        ASSERT_TRUE(index);
        rig.GameHub().Reply(*index, JoinReply());
    }
    // Hub invocations take their arguments as a JSON array, hence the brackets around the single
    // notification. Callers connect the notification hub first.
    void Notify(const std::string& type) {
        rig.NotificationHub().PushInvocation("OnNotificationReceived", "[" + NotificationJson(type, ContestId) + "]");
    }
    // Tells a missing key from a stored empty string, which a bare GetString comparison might not
    // do.
    std::string Stored(const char* key) { return rig.prefs.HasKey(key) ? rig.prefs.GetString(key) : "<none>"; }
    // Built anew on each call from the rig's clock and compared as text, so a stored record must
    // match the serialized contest character for character.
    std::string Contest() { return GameEntityOperations::Serialize(TestContest(rig.loop.Clock())); }

    HubRig rig;
    TestSupport::LogCapture log;
    RecoverLobbyOrGameState recovery;
    std::vector<std::string> loaded;
};

// Walks the records through one contest: joining writes the lobby record, the start swaps it for
// the game record, and either ending removes both.
TEST_F(Recovery, TheRecordsFollowTheContestAndHoldTheActiveContest) {
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    JoinLobby();
    // The lobby record holds the active contest, not the join's data.
    EXPECT_EQ(Stored(LobbyKey), Contest());
    EXPECT_EQ(Stored(GameKey), "<none>");
    EXPECT_TRUE(log.Contains("[Recovery] Register Joined to lobby"));
    EXPECT_TRUE(log.Contains("[Recovery] Registered TenantId: korvane GameId: " + ContestId));

    // Both flags are raised by hand, because no resume took place here; otherwise the check that
    // the start lowers them would pass without proving anything.
    recovery.CameFromRecoveryFromLobby = true;
    recovery.CameFromRecoveryFromGame = true;
    Notify("Game started");
    EXPECT_EQ(Stored(LobbyKey), "<none>");
    EXPECT_EQ(Stored(GameKey), Contest());
    EXPECT_FALSE(recovery.CameFromRecoveryFromLobby || recovery.CameFromRecoveryFromGame);

    struct End {
        const char* method;
        const char* argument;
    };
    // Each ending gets its own full set of records and a raised flag, since the ending before it
    // has already cleared them.
    for (const auto& end : {End{"GameOver", "{}"}, End{"Winner", "{}"}}) {
        SCOPED_TRACE(end.method);
        rig.prefs.SetString(LobbyKey, Contest());
        rig.prefs.SetString(GameKey, Contest());
        recovery.CameFromRecoveryFromGame = true;
        rig.PushGame(end.method, end.argument);
        EXPECT_EQ(Stored(LobbyKey), "<none>");
        EXPECT_EQ(Stored(GameKey), "<none>");
        EXPECT_FALSE(recovery.CameFromRecoveryFromGame);
    }
}

// SignIn alone sets no active contest, so there is nothing to write when the game starts. The old
// records still go, and the log entry is the sole trace of the skipped registration.
TEST_F(Recovery, GameStartedWithoutAnActiveContestOnlyDeletes) {
    rig.SignIn();
    rig.NotificationHub().RaiseConnected();
    rig.prefs.SetString(LobbyKey, Contest());
    rig.prefs.SetString(GameKey, Contest());
    recovery.OnGameStarted();
    EXPECT_EQ(Stored(LobbyKey), "<none>");
    EXPECT_EQ(Stored(GameKey), "<none>");
    EXPECT_TRUE(log.Contains("[Recovery] Invalid game when registering game"));
}

// Both replies fail with status 2, so the message text alone decides. One that reports the
// Negotiating state keeps the record and the app running; the other deletes the record and
// reboots.
TEST_F(Recovery, OnlyANegotiatingJoinErrorSparesTheReboot) {
    struct Case {
        const char* reply;
        bool reboots;
    };
    const Case cases[] = {
        {R"({"status":2,"message":"Invocation failed. Current state: Negotiating"})", false},
        {R"({"status":2,"message":"Game is over"})", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        // A fresh rig per case keeps one case's reboot and stored record out of the next. The
        // fixture's own recovery listens to a different rig and does not interfere.
        HubRig local;
        RecoverLobbyOrGameState own;
        own.Setup(local.prefs, local.reboot);
        own.SetupRecording(local.login, local.lobby, local.match, local.notification, local.api, local.active,
                           [](std::string_view) {});
        own.Initialize();
        local.EnterContest();
        local.GameHub().RaiseConnected();
        // The content is irrelevant here; the check below asks just whether the key survived.
        local.prefs.SetString(LobbyKey, "{}");
        local.lobby.JoinLobby(*local.active.Game(), false);
        auto index = local.GameHub().FindPending("Join");
        ASSERT_TRUE(index);
        local.GameHub().Reply(*index, c.reply);
        EXPECT_EQ(local.reboot.IsRebooting(), c.reboots);
        EXPECT_EQ(local.prefs.HasKey(LobbyKey), !c.reboots);
        own.Dispose();
    }
}

// Covers the choice between the two records. A lobby record is tried first, and if it cannot be
// read the attempt ends there instead of falling back to the game-started record. A record is
// deleted when it is used and left in place when it is not.
TEST_F(Recovery, EverySignInResumesAStoredContestLobbyRecordFirst) {
    const std::string contest = Contest();
    struct Case {
        const char* name;
        // An empty optional means that the key is not written at all, which differs from writing
        // an empty string as the "empty game-started record" case does.
        std::optional<std::string> lobby;
        std::optional<std::string> game;
        bool resumes;
        bool fromLobby;
        const char* lobbyAfter;  // nullptr: deleted
        const char* gameAfter;
    };
    // Reading the JSON and serializing it again gives the text the form of a real record. Its
    // tenant differs from the usual "korvane", so the tenant check below would catch a resume that
    // left the default in place.
    const std::string privateContest = GameEntityOperations::Serialize(*GameEntityOperations::Deserialize(
        json{{"Id", ContestId}, {"TenantId", "operator-7"}, {"LobbyInfo", {{"Id", LobbyId}}}}.dump()));
    const Case cases[] = {
        {"lobby record", contest, std::nullopt, true, true, nullptr, nullptr},
        {"both records: the lobby wins, the other stays", contest, contest, true, true, nullptr, "kept"},
        {"game-started record", std::nullopt, contest, true, false, nullptr, nullptr},
        {"unreadable lobby record stays and hides the other", "not json", contest, false, false, "kept", "kept"},
        {"empty game-started record stays", std::nullopt, "", false, false, nullptr, "kept"},
        {"record without a contest id stays", std::nullopt, R"({"Id":"00000000-0000-0000-0000-000000000000"})", false,
         false, nullptr, "kept"},
        {"nothing stored", std::nullopt, std::nullopt, false, false, nullptr, nullptr},
        {"a private contest's tenant", privateContest, std::nullopt, true, true, nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HubRig local;
        std::vector<std::string> scenes;
        RecoverLobbyOrGameState own;
        own.Setup(local.prefs, local.reboot);
        // The expectations inside the callback run at the moment of the load, which is what proves
        // the order; checks after SignIn could not tell whether the flag was raised before or
        // after.
        own.SetupRecording(local.login, local.lobby, local.match, local.notification, local.api, local.active,
                           [&](std::string_view scene) {
                               // The contest, the tenant and the flag are in place before the scene loads.
                               EXPECT_TRUE(local.active.Game().has_value());
                               EXPECT_TRUE(own.CameFromRecoveryFromLobby || own.CameFromRecoveryFromGame);
                               scenes.emplace_back(scene);
                           });
        own.Initialize();
        // The records must be stored before SignIn, because the sign-in is what triggers the
        // resume.
        if (c.lobby) local.prefs.SetString(LobbyKey, *c.lobby);
        if (c.game) local.prefs.SetString(GameKey, *c.game);
        local.SignIn();
        EXPECT_EQ(scenes, c.resumes ? std::vector<std::string>{"Game"} : std::vector<std::string>{});
        EXPECT_EQ(own.CameFromRecoveryFromLobby, c.resumes && c.fromLobby);
        EXPECT_EQ(own.CameFromRecoveryFromGame, c.resumes && !c.fromLobby);
        EXPECT_EQ(own.CameFromRecovery(), c.resumes);
        // Just the presence of the key is compared, so "kept" is a label and not the expected
        // content. A null also fits the cases that never stored that key.
        EXPECT_EQ(local.prefs.HasKey(LobbyKey), c.lobbyAfter != nullptr);
        EXPECT_EQ(local.prefs.HasKey(GameKey), c.gameAfter != nullptr);
        if (c.resumes) {
            ASSERT_TRUE(local.active.Game());
            EXPECT_EQ(local.active.Game()->Id().ToString(), ContestId);
            EXPECT_EQ(local.api.GetCurrentTenantId(), local.active.Game()->TenantId());
        } else {
            EXPECT_FALSE(local.active.Game());
        }
        EXPECT_FALSE(local.reboot.IsRebooting());
        own.Dispose();
    }
}

// Follows the cached data through its life: a battle writes it, Recover replays and deletes it, a
// match state change writes it again, and the end of the game removes it.
TEST(RejoinCache, BattlesStoreTheMovesNewestFirstAndTheCacheIsReplayedOnce) {
    HubRig rig;
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    Korvane::Interactor::Game::RecoverRejoinGameDataLocally cache;
    cache.Setup(rig.match, rig.prefs);
    cache.Initialize();
    using Data = Korvane::Interactor::Game::RecoverRejoinGameDataLocally::RejoinGateData;
    TestSupport::StreamRecorder<Data> replayed(cache.OnRecoveredGameData());

    // The battle record lists the local player's recent moves oldest first.
    json battle = json::parse(MatchChangedJson());
    auto& context = battle["matchContext"];
    context["totalPlayers"] = 42;
    // Both players get the same moves, so the result does not depend on which of them is the local
    // one. Rock, Paper, Scissors are stored as 1, 2, 3, and newest first turns them into [3,2,1].
    for (auto* player : {&context["firstPlayer"], &context["secondPlayer"]}) (*player)["recentMoves"] = {"Rock", "Paper", "Scissors"};
    rig.PushGame("MatchFound", battle.dump());
    const std::string stored = rig.prefs.GetString("CachedGameDataLocally");
    EXPECT_EQ(stored, R"({"cachedMoves":[3,2,1],"cachedUserCount":42})");

    // The first call replays the data and deletes the key, so the second finds nothing and the
    // count stays at one.
    cache.Recover();
    cache.Recover();
    ASSERT_EQ(replayed.Count(), 1u);
    EXPECT_EQ(replayed.Last().cachedMoves, (std::vector<Korvane::Entity::Gameplay::MoveType>{
                                               Korvane::Entity::Gameplay::MoveType::Scissors,
                                               Korvane::Entity::Gameplay::MoveType::Paper,
                                               Korvane::Entity::Gameplay::MoveType::Rock}));
    EXPECT_EQ(replayed.Last().cachedUserCount, 42);
    EXPECT_FALSE(rig.prefs.HasKey("CachedGameDataLocally"));

    rig.PushGame("MatchStateChange", MatchChangedJson("Player 1 wins"));
    EXPECT_TRUE(rig.prefs.HasKey("CachedGameDataLocally"));
    rig.PushGame("GameOver", "{}");
    EXPECT_FALSE(rig.prefs.HasKey("CachedGameDataLocally"));

    rig.prefs.SetString("CachedGameDataLocally", "not json");
    cache.Recover();
    EXPECT_EQ(replayed.Count(), 1u);  // unreadable text replays nothing
    cache.Dispose();
}

TEST(RejoinCache, ReadingMatchesMemberNamesInAnyCase) {
    using Cache = Korvane::Interactor::Game::RecoverRejoinGameDataLocally;
    // Of the four entries 1 and 0 are kept, while 9 and the text "x" are dropped, leaving two. One
    // bad entry therefore does not discard the whole record, unlike the array and the empty text
    // below.
    auto data = Cache::Read(R"({"CachedMoves":[1,0,9,"x"],"CACHEDUSERCOUNT":5})");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->cachedMoves.size(), 2u);  // numbers outside the moves are dropped
    EXPECT_EQ(data->cachedUserCount, 5);
    EXPECT_FALSE(Cache::Read("[1,2]"));
    EXPECT_FALSE(Cache::Read(""));
}

// The flag is shared by public and private cards: whichever card comes first uses it up, and later
// cards of both kinds are ignored.
TEST(AutoJoin, TheFirstJoinableCardOfEitherKindIsJoinedOncePerBuild) {
    struct Call {
        bool isPrivate;
        bool withCallback;
    };
    struct Case {
        const char* name;
        std::vector<Call> calls;
        std::vector<int> joined;  // indexes of the calls whose callback ran
    };
    const Case cases[] = {
        {"public first", {{false, true}, {true, true}, {false, true}}, {0}},
        {"private first", {{true, true}, {false, true}}, {0}},
        {"no callback still lowers the flag", {{false, false}, {true, true}}, {}},
    };
    auto game = GameEntityOperations::Deserialize(json{{"Id", ContestId}}.dump());
    ASSERT_TRUE(game);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::LogCapture log;
        Korvane::Interactor::AutoJoinLobbyWhenOpenedFromNotification autoJoin;
        // The flag is not raised until Initialize, so this call must neither run its callback nor
        // use up the join that the calls below rely on.
        autoJoin.OnJoinablePublicGameSetUp(*game, [] { ADD_FAILURE() << "joined before the initialise step"; });
        autoJoin.Initialize();
        std::vector<int> joined;
        for (size_t i = 0; i < c.calls.size(); ++i) {
            // Left empty when the case has no callback. Such a call still counts as the first
            // card, so the callback of the second call in that case must not run.
            std::function<void()> callback;
            if (c.calls[i].withCallback) callback = [&joined, i] { joined.push_back(static_cast<int>(i)); };
            if (c.calls[i].isPrivate) {
                autoJoin.OnJoinablePrivateGameSetUp(*game, callback);
            } else {
                autoJoin.OnJoinablePublicGameSetUp(*game, callback);
            }
        }
        EXPECT_EQ(joined, c.joined);
        // The log names the kind of the first card, and does so even when that card had no
        // callback to run.
        EXPECT_TRUE(log.Contains(std::string(c.calls[0].isPrivate ? "Will auto join private game " : "Will auto join public game ") +
                                 ContestId));
        // A new build of the container (a soft reboot) raises the flag again.
        Korvane::Interactor::AutoJoinLobbyWhenOpenedFromNotification next;
        // The flag belongs to the instance, so a new one can join again although the previous one
        // has already used its own.
        next.Initialize();
        bool again = false;
        next.OnJoinablePublicGameSetUp(*game, [&] { again = true; });
        EXPECT_TRUE(again);
    }
}

}  // namespace
}  // namespace HubTests
