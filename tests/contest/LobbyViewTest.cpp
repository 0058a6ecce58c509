// The lobby screen on the hub rig: joining order, the countdown and its cues on the virtual clock, the move to
// the battle, the repair of a resumed contest, the player counter, the full-contest popup and the promotion
// counter.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>

#include "contest/delivery/GameIsFullPopupDisplayer.h"
#include "contest/delivery/GameLobbyView.h"
#include "contest/delivery/PromoteExtraLivesView.h"
#include "contest/delivery/ShowMessageWhenRejoiningFromRecovery.h"
#include "contest/delivery/UserCountDisplayer.h"
#include "engine/core/IsoDateTime.h"
#include "engine/scene/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "frame/delivery/views/ViewScaffold.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameFlags.h"
#include "frame/interactor/IPlayAudio.h"
#include "home/delivery/PopupTile.h"
#include "scenes/GameLobbyScreen.h"
#include "scenes/SceneLayout.h"
#include "server/entity/GameInfoEntityCodec.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/LogCapture.h"
#include "frame/delivery/views/UISegue.h"
#include "tests/support/SceneRig.h"

namespace HubTests {
namespace {

using Korvane::Delivery::Game::GameLobbyView;
using Korvane::Delivery::Game::PromoteExtraLivesView;
using Korvane::Delivery::Game::UserCountDisplayer;
using Korvane::Scenes::GameLobbyScreen;
using nlohmann::json;
using Info = FakeGameStatusGateway::Info;
using Korvane::Gateway::Communication::MicroServices::GameStatus;
using Korvane::Gateway::Communication::MicroServices::PlayerStatus;

// Records what the lobby plays and how it stops the music.
class RecordingAudio final : public Korvane::Interactor::IPlayAudio {
public:
    void PlayClip(const std::shared_ptr<Engine::AudioClip>&, float, float, bool) override {}
    void Play(const Korvane::Entity::SoundClipPtr& clip, bool) override { played.push_back(clip); }
    void PlayMusic(const Korvane::Entity::SoundClipPtr&) override {}
    void StopMusic(const Korvane::Entity::SoundClipPtr&, bool, float) override {}
    // Stores the fade speed, or -1 for a stop without a fade, so a test that expects a speed also
    // proves that the music was faded.
    void StopCurrentMusic(bool fade, float fadeSpeed) override {
        stops.push_back(fade ? fadeSpeed : -1.0f);
    }
    void Stop(const Korvane::Entity::SoundClipPtr&) override {}
    void MuteMusic() override {}
    void UnmuteMusic() override {}
    void ChangePitch(const Korvane::Entity::SoundClipPtr&, float) override {}
    void ChangePitchMusic(float) override {}
    bool IsPlaying(const Korvane::Entity::SoundClipPtr&) const override { return false; }

    // Tests pass clips from the same audioConfig that the view was given, so comparing the
    // pointers is enough to recognise a cue.
    int Count(const Korvane::Entity::SoundClipPtr& clip) const {
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    std::vector<Korvane::Entity::SoundClipPtr> played;
    std::vector<float> stops;
};

// Compares all four channels, alpha included, against the same tolerance, because a colour caught
// in the middle of a fade never matches exactly.
bool Near(Engine::Color a, Engine::Color b, float tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
           std::abs(a.a - b.a) <= tolerance;
}

// Tests fill this by position, so the order of the fields matters: {300, 4, false, false} is a
// contest 300 seconds away with four runners-up, not cash only and without a lobby id. New fields
// belong at the end.
struct ContestShape {
    double secondsToStart = 3600;
    int runnersUp = 4;
    bool cashOnly = false;
    bool lobbyId = true;
    std::string id = ContestId;
};

class LobbyRig : public HubRig, public TestSupport::SceneRig {
public:
    // The sleep timeout is global and survives from one test to the next. Resetting it here means
    // that a later NeverSleep must come from the view under test.
    LobbyRig() { Engine::Screen::SetSleepTimeout(Engine::Screen::SleepTimeout::SystemSetting); }

    // The start is counted from the rig's virtual clock, so stepping the loop brings it closer by
    // exactly that much. Fractions of a second are kept, and a negative value gives a contest that
    // has already started.
    Korvane::Entity::GameInfoEntity Contest(const ContestShape& shape) {
        const auto start = Korvane::Entity::UtcNow(loop.Clock()) +
                           std::chrono::duration_cast<Korvane::Entity::TimeSpan>(
                               std::chrono::duration<double>(shape.secondsToStart));
        json j = {{"id", shape.id},
                  {"tenantId", "korvane"},
                  {"lobbyInfo",
                   {{"id", shape.lobbyId ? LobbyId : ""}, {"durationInSeconds", 7200}, {"maxPlayers", 100}}},
                  {"date", Korvane::Entity::IsoDateTime::FormatUtc(start)},
                  {"mainPrize", {{"category", shape.cashOnly ? 0 : 1}, {"name", "A trip to Lisbon"}}},
                  {"consolationPrize",
                   {{"category", 0}, {"name", "Vouchers"}, {"amountOfWinners", shape.runnersUp}}},
                  {"gameStatus", "Lobby opened"}};
        // Going through the codec gives the tests a contest as it would be read from JSON. If
        // reading fails, the expectation reports it and an empty contest is returned, so the
        // helper does not crash.
        auto game = Korvane::Entity::GameInfoEntityCodec::Read(j);
        EXPECT_TRUE(game.has_value());
        return game.value_or(Korvane::Entity::GameInfoEntity{});
    }

    // The lobby's scene with a stand-in battle screen and eliminated screen to segue to; the lobby appears.
    void Open(const ContestShape& shape = {}, bool appear = true) {
        // The contest goes in before the scene is built, so the view finds it when it is set up.
        active.SetActiveGame(Contest(shape));
        BuildScene("Game", [this](Engine::Scene& scene) {
            parts = GameLobbyScreen::Build(scene);
            GameLobbyView::Collaborators c;
            c.playAudio = &audio;
            c.audio = &audioConfig;
            c.activeGame = &active;
            c.showDialog = &dialog;
            c.notifications = &notification;
            c.gameHub = &gameHub;
            c.lobby = &lobby;
            c.match = &match;
            c.recoverLobbyOrGameState = &recover;
            c.getGameStatus = &getGameStatus;
            c.reportEvent = &bus;
            c.checkConnection = &checkConnection;
            c.detectApplicationEvents = &appEvents;
            c.recoverStateOnConnectionLost = &recoverState;
            c.preferences = &prefs;
            c.clock = &loop.Clock();
            // Scene changes are noted by name instead of being carried out, which keeps the
            // lobby's scene alive for the checks that follow.
            c.loadScene = [this](std::string_view name) { loaded.emplace_back(name); };
            c.resetTensionCounter = [this] { ++tensionResets; };
            parts.view->Setup(c);
            parts.counter->Setup({&lobby, &match, nullptr, &active});
            parts.fullPopup->Setup({&lobby, &recover});
            parts.rejoining->Setup({&recoverState, &match, &lobby});
            // The segues find their target views by name, so empty views under these two names are
            // enough to let the lobby move to the battle or to the eliminated screen.
            for (const char* name : {GameLobbyScreen::GameViewName, GameLobbyScreen::EliminatedViewName}) {
                Korvane::Delivery::Views::ViewScaffold<Korvane::Delivery::Views::UIView> stand(
                    scene.CreateRoot(name), Korvane::Scenes::SceneLayout::StoryboardConfiguration(), 2);
            }
        });
        // Lets the creation steps of the new objects run before the view is told that it appears.
        // With appear set to false the test sees the state after creation alone.
        loop.Frames(2);
        if (!appear) return;
        // The appearance calls are made by hand in this order, since no segue presents the lobby
        // here.
        View().SetVisible(true);
        View().ViewWillAppear(nullptr);
        View().ViewAppeared();
    }
    GameLobbyView& View() { return *parts.view; }
    std::string Countdown() { return View().countdown->GetText(); }
    // Connects the lobby's game hub and answers its "Join".
    void ConnectAndJoin(int players = 12) {
        GameHub().RaiseConnected();
        AnswerJoin(players);
    }
    // Any status other than 1 is a refusal: it has no payload, and its message says that the
    // contest is full. The player count is then unused. The join must already have been sent, or
    // the assertion ends this helper early.
    void AnswerJoin(int players, int status = 1) {
        auto index = GameHub().FindPending("Join");
        ASSERT_TRUE(index) << "no Join";
        json reply = {{"status", status}, {"message", status == 1 ? "ok" : "cannot be joined as it is full"}};
        if (status == 1) reply["payload"] = {{"state", "Open"}, {"totalJoinedPlayers", players}, {"gameId", ContestId}};
        GameHub().Reply(*index, reply.dump());
    }
    void LobbyUpdate(const std::string& state, int players) {
        PushGame("NotifyLobbyStateChanged",
                 json{{"state", state}, {"totalJoinedPlayers", players}, {"lobbyId", LobbyId}}.dump());
    }
    void GameStarted() {
        NotificationHub().PushInvocation("OnNotificationReceived", "[" + NotificationJson("Game started", ContestId) + "]");
    }
    // A view that does not exist counts as not shown, so a false result does not tell a missing
    // view from a hidden one.
    bool Shown(const char* viewName) {
        auto* view = Korvane::Delivery::Views::UISegue::GetViewByNameInLoadedScenes(viewName);
        return view && view->IsVisible();
    }
    // Counts the "Join" calls sent on the current game hub, answered or not. Calls made on an
    // earlier hub are not included.
    size_t Joins() {
        size_t count = 0;
        for (const auto& invocation : GameHub().Invocations()) count += invocation.method == "Join";
        return count;
    }

    RecordingAudio audio;
    Korvane::Entity::AudioGameConfig audioConfig = Korvane::Entity::AudioGameConfig::Default();
    GameLobbyScreen::Parts parts;
    std::vector<std::string> loaded;
    int tensionResets = 0;
    TestSupport::LogCapture log;
    TestSupport::EventRecorder& reports = TestSupport::RestRig::events;
};

// Opens the scene without letting the lobby appear, so all four effects must come from creation
// alone.
TEST(LobbyView, CreationKeepsTheScreenAwakeHidesGetReadyAndResetsTheTension) {
    LobbyRig rig;
    rig.Open({}, false);
    EXPECT_EQ(Engine::Screen::GetSleepTimeout(), Engine::Screen::SleepTimeout::NeverSleep);
    EXPECT_FALSE(rig.View().getReadyParent->ActiveSelf());
    EXPECT_FALSE(rig.View().foregroundImage->Enabled());
    EXPECT_EQ(rig.tensionResets, 1);
}

TEST(LobbyView, AppearingReportsTheJoinAndAContestPushOnceAndConnectsOneHubForTheContest) {
    for (bool fromPush : {false, true}) {
        SCOPED_TRACE(fromPush);
        // The flag is static and outlives the rig, so it is set for both passes. The view has to
        // lower it again, or the next contest would be reported as opened from a push as well.
        Korvane::Entity::GameFlags::GotPushForGame = fromPush;
        LobbyRig rig;
        rig.Open({300});
        EXPECT_TRUE(rig.reports.HasWith("LogContestSpecificEvent", TestSupport::EventRecorder::TelemetryEventType::Action,
                                        "actionParameter", "JoinLobby"));
        EXPECT_EQ(rig.reports.Count("GP-NotificationJoin"), fromPush ? 1u : 0u);
        EXPECT_FALSE(Korvane::Entity::GameFlags::GotPushForGame);
        EXPECT_EQ(rig.GameHubCount(), 1u);
        EXPECT_NE(rig.GameHub().Address().find(ContestId), std::string::npos) << rig.GameHub().Address();
    }
}

// The text counts to one second before the start and drops the fraction: 125.4 s leaves 124.4 s,
// shown as 02:04, and 61.5 s leaves 60.5 s, shown as 01:00. The fractions keep the few frames that
// pass here from tipping the text into the next second.
TEST(LobbyView, TheCountdownShowsMinutesAndSecondsToOneSecondBeforeTheStart) {
    struct Case {
        double secondsToStart;
        const char* shown;
    };
    const Case cases[] = {
        {125.4, "02:04"},
        {3750.5, "02:29"},  // 1 h 2 min 30 s: the hours are dropped, not folded into the minutes
        {61.5, "01:00"},
        {2.5, "00:01"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsToStart);
        LobbyRig rig;
        rig.Open({c.secondsToStart});
        // The countdown does not run on appearing; the placeholder stays until the join is
        // answered and a frame has passed.
        EXPECT_EQ(rig.Countdown(), "-- : --");
        rig.ConnectAndJoin();
        rig.loop.Frames(1);
        EXPECT_EQ(rig.Countdown(), c.shown);
    }
}

// Steps along one countdown and stops just before and just after the moment of each cue, so that a
// cue that is early, late or repeated shows up. The time left to the start is 25.5 s at first.
TEST(LobbyView, CuesPlayOnceEachOnTheWayToGetReady) {
    LobbyRig rig;
    rig.Open({25.5});
    rig.ConnectAndJoin();
    const auto& clips = rig.audioConfig;
    EXPECT_EQ(rig.audio.Count(clips.countdownAppeared), 1);
    // 24.5 s remain to the start and 23.5 s to the end of the countdown, hence 00:23.
    rig.loop.Step(1);
    EXPECT_EQ(rig.Countdown(), "00:23");
    EXPECT_EQ(rig.audio.Count(clips.hurryUpInLobyCountdown), 0);
    rig.loop.Step(3.9);  // 20.6 s to the start: 00:19 shown, and the hurry-up with it
    EXPECT_EQ(rig.Countdown(), "00:19");
    EXPECT_EQ(rig.audio.Count(clips.hurryUpInLobyCountdown), 1);
    // Five open updates replace the streams instead of adding to them, and no cue plays twice.
    for (int i = 0; i < 5; ++i) rig.LobbyUpdate("Open", 20 + i);
    EXPECT_TRUE(rig.View().IsCountdownRunning());
    rig.loop.Step(9.9);  // 10.7 s to the start
    EXPECT_EQ(rig.audio.Count(clips.lobbyCountdownEnding), 0);
    // The ending cue is due at 10.5 s, which lies between this step and the one before.
    rig.loop.Step(0.3);  // 10.4 s to the start
    EXPECT_EQ(rig.audio.Count(clips.lobbyCountdownEnding), 1);
    ASSERT_EQ(rig.audio.stops.size(), 1u);
    // The speed is 0.04 * 10.5 / 10.4, about 0.0404, because the fade is scaled by the seconds
    // left when it begins.
    EXPECT_NEAR(rig.audio.stops[0], 0.04f, 0.0005f);
    EXPECT_FALSE(rig.View().getReadyParent->ActiveSelf());
    // The countdown ends one second before the start, so at 0.95 s it has just run out and the
    // get-ready panel takes its place.
    rig.loop.Step(9.45);  // 0.95 s to the start: the last second of the countdown
    EXPECT_EQ(rig.Countdown(), "00:00");
    EXPECT_TRUE(rig.View().getReadyParent->ActiveSelf());
    EXPECT_FALSE(rig.View().countdownParent->ActiveSelf());
    // Half a second is enough for the panel to finish its slide to the centre, where its local x
    // is 0.
    rig.loop.Step(0.5);
    EXPECT_FLOAT_EQ(rig.View().getReadyParent->GetTransform().LocalPosition().x, 0);
    // An open update after the countdown has ended must not start it again. The two seconds also
    // carry the clock past the start, and all the counts below must still be one.
    rig.LobbyUpdate("Open", 30);
    rig.loop.Step(2);
    EXPECT_EQ(rig.audio.Count(clips.countdownAppeared), 1);
    EXPECT_EQ(rig.audio.Count(clips.hurryUpInLobyCountdown), 1);
    EXPECT_EQ(rig.audio.Count(clips.lobbyCountdownEnding), 1);
    EXPECT_EQ(rig.audio.Count(clips.getReadyShown), 1);
    EXPECT_EQ(rig.audio.stops.size(), 1u);
    EXPECT_FALSE(rig.View().IsCountdownRunning());
    EXPECT_FALSE(rig.View().IsCountdownEndingRunning());
}

// The text shows no hours, so at 1 h 0 min 9.5 s it reads like the last ten seconds. The cues and
// the panel must go by the full time left and not by the minutes and seconds on screen.
TEST(LobbyView, ALobbyOpenOverAnHourGetsNoCueAndNoGetReadyWhileItsTextShowsTheLastSeconds) {
    LobbyRig rig;
    rig.Open({3610.5});  // 1 h 0 min 9.5 s to the countdown's end
    rig.ConnectAndJoin();
    rig.loop.Frames(1);
    EXPECT_EQ(rig.Countdown(), "00:09");
    rig.loop.Step(9.2);
    EXPECT_EQ(rig.Countdown(), "00:00");
    // With 3600.3 s to the start, 3599.3 s remain of the countdown, so the text wraps from 00:00
    // to 59:59 and the countdown goes on.
    rig.loop.Step(1);
    EXPECT_EQ(rig.Countdown(), "59:59");
    EXPECT_EQ(rig.audio.Count(rig.audioConfig.hurryUpInLobyCountdown), 0);
    EXPECT_EQ(rig.audio.Count(rig.audioConfig.getReadyShown), 0);
    EXPECT_FALSE(rig.View().getReadyParent->ActiveSelf());
}

// The speed is 0.04 * 10.5 / seconds left. At 10.5 s that is 0.04; for a contest that has already
// started, the floor of 0.1 s gives 4.2 and prevents a zero or negative divisor.
TEST(LobbyView, TheMusicFadeSpeedFollowsTheSecondsLeftAndStaysFiniteAfterTheStart) {
    struct Case {
        double secondsToStart;
        double stepFirst;
        float speed;
    };
    const Case cases[] = {
        {12.0, 1.5, 0.04f},          // exactly 10.5 s left
        {-2.0, 0, 0.04f * 10.5f / 0.1f},  // already started: the seconds left count as 0.1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsToStart);
        LobbyRig rig;
        rig.Open({c.secondsToStart});
        rig.ConnectAndJoin();
        if (c.stepFirst > 0) {
            // The wait is split in two to prove that the music is still playing at 11 s and stops
            // on the way to 10.5 s.
            rig.loop.Step(1.0);
            EXPECT_TRUE(rig.audio.stops.empty());
            rig.loop.Step(c.stepFirst - 1.0);
        }
        rig.loop.Frames(1);
        ASSERT_EQ(rig.audio.stops.size(), 1u);
        EXPECT_TRUE(std::isfinite(rig.audio.stops[0]));
        EXPECT_NEAR(rig.audio.stops[0], c.speed, 0.0005f);
        // With the start in the past there is no time to count down, so the placeholder is never
        // replaced.
        if (c.secondsToStart < 0) {
            EXPECT_EQ(rig.Countdown(), "-- : --");
        }
        EXPECT_EQ(rig.audio.Count(rig.audioConfig.getReadyShown), 0);
    }
}

// The same count of 40 is sent twice, first as Closed and then as Open. It is ignored the first
// time and shown the second, so the lobby's state must be what makes the difference.
TEST(LobbyView, AClosedLobbyUpdateChangesNeitherTheCountdownNorTheCount) {
    LobbyRig rig;
    rig.Open({300});
    rig.ConnectAndJoin(12);
    rig.loop.Step(1);
    const std::string shown = rig.Countdown();
    rig.LobbyUpdate("Closed", 40);
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "12");
    EXPECT_TRUE(rig.log.Contains("Did not update count - lobbyState : Closed"));
    rig.loop.Frames(1);
    EXPECT_EQ(rig.Countdown(), shown);
    rig.LobbyUpdate("Open", 40);
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "40");
}

TEST(LobbyView, TheFirstConnectionJoinsBeforeItResumesARecoveredLobby) {
    LobbyRig rig;
    // Set before the lobby opens, because the view looks at the flag when its first connection is
    // made.
    rig.recover.CameFromRecoveryFromLobby = true;
    std::vector<size_t> joinsAtQueries;
    // The answer doubles as a probe: it notes how many joins had gone out when the query arrived,
    // and then reports a contest that can still be joined, which leads to the second join.
    rig.gameStatus.lobbyAnswers.push_back([&](auto ok, auto) {
        joinsAtQueries.push_back(rig.Joins());
        ok(Info{true, PlayerStatus::InMatch, GameStatus::LobbyOpened});
    });
    rig.Open();
    rig.GameHub().RaiseConnected();
    // The lobby's query is the last one of the first connection (the app-wide listeners subscribed earlier
    // ask for their own), and its "Join" went out before it.
    ASSERT_FALSE(joinsAtQueries.empty());
    EXPECT_EQ(joinsAtQueries.back(), 1u);
    EXPECT_EQ(rig.Joins(), 2u);  // the recovery's own join of a joinable contest
    EXPECT_TRUE(rig.reports.Has("Recovery in lobby"));
    EXPECT_TRUE(rig.reports.HasWith("Recovery in lobby", TestSupport::EventRecorder::TelemetryEventType::Ui, "Data",
                                   "TenantId: korvane, MainPrize: A trip to Lisbon, GameId: " + ContestId));
    // A later connection joins again without another status query.
    rig.GameHub().RaiseReconnected();
    EXPECT_EQ(rig.Joins(), 3u);
}

// After the drop the time left is taken from the clock and not from the last shown value: 290.5 s
// to the start shows 04:49, and five seconds later 284.5 s shows 04:44, although the hub is away.
TEST(LobbyView, AHubDroppedMidCountdownJoinsAgainAndItsCountdownGoesOnAsOneStream) {
    LobbyRig rig;
    rig.Open({300.5});
    rig.ConnectAndJoin(12);
    rig.loop.Step(10);
    EXPECT_EQ(rig.Countdown(), "04:49");
    rig.GameHub().RaiseReconnecting();
    rig.loop.Step(5);  // the countdown follows the UTC clock through the drop
    EXPECT_EQ(rig.Countdown(), "04:44");
    rig.GameHub().RaiseReconnected();
    EXPECT_EQ(rig.Joins(), 2u);
    rig.AnswerJoin(11);
    // Measured after the second join has been answered, when the countdown is already running
    // again. An update that added a stream instead of replacing it would raise this number.
    const size_t frameCallbacks = rig.loop.Loop().GetScheduler().FrameCallbacks();
    rig.LobbyUpdate("Open", 11);
    EXPECT_EQ(rig.loop.Loop().GetScheduler().FrameCallbacks(), frameCallbacks) << "replaced, not added";
    rig.loop.Step(1);
    EXPECT_EQ(rig.Countdown(), "04:43");
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "11");
    // The cue belongs to the first appearance of the countdown, so joining again after a drop does
    // not repeat it.
    EXPECT_EQ(rig.audio.Count(rig.audioConfig.countdownAppeared), 1);
}

// Both log entries are checked at their own time: the first follows the regained focus, the second
// must wait for the next connection. Neither of them may send a join.
TEST(LobbyView, RegainedFocusIsOnlyLoggedAndDoesNotJoinAgain) {
    LobbyRig rig;
    rig.SignIn();
    rig.Open({300});
    rig.ConnectAndJoin();
    rig.loop.Loop().SetFocus(false);
    rig.loop.Loop().SetFocus(true);
    rig.loop.Frames(2);
    EXPECT_TRUE(rig.log.Contains("(IGNORED) It will join to lobby as application gain focus and it may be connected to "
                                 "de hub but not joined to the lobby"));
    EXPECT_EQ(rig.Joins(), 1u);
    EXPECT_FALSE(rig.log.Contains("and now is connected but not joined to the lobby"));
    rig.GameHub().RaiseConnected();
    EXPECT_TRUE(rig.log.Contains("(IGNORED) It will join to lobby as application gain focus and now is connected but "
                                 "not joined to the lobby"));
    EXPECT_EQ(rig.Joins(), 2u);  // the connection's own "Join", none for the focus
}

TEST(LobbyView, AHubStillConnectedFromAnEarlierLobbyIsClosedAndOneNewConnectionOpens) {
    LobbyRig rig;
    rig.EnterContest();
    rig.GameHub().RaiseConnected();
    // Kept as a reference because GameHub() returns the new connection once the second contest
    // opens.
    auto& earlier = rig.GameHub();
    const size_t before = rig.GameHubCount();
    // A different contest id makes the existing connection the wrong one. It has to be closed and
    // not reused, and the new one must be opened exactly once.
    rig.Open({600, 4, false, true, "66666666-6666-6666-6666-666666666666"});
    EXPECT_EQ(earlier.startCloseCalls, 1);
    EXPECT_EQ(rig.GameHubCount(), before + 1);
    EXPECT_EQ(rig.GameHub().startConnectCalls, 1);
}

// The counter starts at 2, so one start must leave it at 3. The second start at the end would make
// it 4 if the lobby were still listening.
TEST(LobbyView, GameStartedMovesToTheBattleOnceAndRaisesThePromotionCounterAfterItsReports) {
    LobbyRig rig;
    rig.prefs.SetInt(PromoteExtraLivesView::GameCounterKey, 2);
    rig.Open({300});
    rig.ConnectAndJoin();
    // The start arrives as a notification, so this hub has to be connected as well as the game
    // hub.
    rig.notification.Connect();
    rig.NotificationHub().RaiseConnected();
    // Drops the reports made on opening and joining, so that those checked below must come from
    // the start.
    rig.reports.Clear();
    rig.GameStarted();
    EXPECT_EQ(rig.prefs.GetInt(PromoteExtraLivesView::GameCounterKey), 3);
    ASSERT_GE(rig.reports.Count(), 2u);
    EXPECT_TRUE(rig.reports.HasWith("LogContestSpecificEvent", TestSupport::EventRecorder::TelemetryEventType::Action,
                                   "actionParameter", "PlaysGame"));
    EXPECT_TRUE(rig.reports.HasWith("StoreEvent", TestSupport::EventRecorder::TelemetryEventType::Action,
                                   "actionParameter", "GP-LeaveGame"));
    EXPECT_TRUE(rig.View().HasShownMatchView());
    EXPECT_FALSE(rig.View().IsCountdownRunning());
    // Gives the segue time to finish. The view has already marked the move as done, which is
    // checked before this step.
    rig.loop.Step(2);
    EXPECT_TRUE(rig.Shown(GameLobbyScreen::GameViewName));
    // The waiting phase is over: a battle, another start or a connection no longer reaches the lobby.
    rig.PushGame("MatchFound", MatchChangedJson());
    rig.GameStarted();
    rig.GameHub().RaiseReconnected();
    EXPECT_EQ(rig.prefs.GetInt(PromoteExtraLivesView::GameCounterKey), 3);
    EXPECT_EQ(rig.Joins(), 1u);
    EXPECT_TRUE(rig.log.Contains("[LobbyView] Going to GameView"));
}

// A battle can arrive without a start notification and must still open the battle screen. Nothing
// is stored under the counter's key in this rig, so reading 0 shows that this path did not raise
// it.
TEST(LobbyView, TheFirstMatchFoundMovesToTheBattleWithoutRaisingTheCounter) {
    LobbyRig rig;
    rig.Open({300});
    rig.ConnectAndJoin();
    rig.PushGame("MatchFound", MatchChangedJson());
    EXPECT_TRUE(rig.View().HasShownMatchView());
    EXPECT_EQ(rig.prefs.GetInt(PromoteExtraLivesView::GameCounterKey), 0);
}

// Each row pairs one answer to the status query with its single outcome: the eliminated screen,
// the battle, a reboot, the ended dialog, or staying in the lobby while waiting. Without an
// answer, an error text causes a reboot, while a missing text counts as a network failure and
// leaves the lobby as it is.
TEST(LobbyView, AResumedContestIsRepairedByThePlayersStatus) {
    struct Case {
        const char* name;
        bool answered;
        bool joinable;
        PlayerStatus player;
        // Used just when answered is false; joinable and player then have no effect.
        std::optional<std::string> error;
        bool reboots;
        bool eliminated;
        bool battle;
        bool endedDialog;
    };
    const Case cases[] = {
        {"eliminated", true, true, PlayerStatus::GameOver, {}, false, true, false, false},
        {"winner", true, true, PlayerStatus::Winner, {}, true, false, false, false},
        {"in a battle", true, true, PlayerStatus::ReconnectedWhileInMatch, {}, false, false, true, false},
        {"waiting", true, true, PlayerStatus::WaitingOpponent, {}, false, false, false, false},
        {"contest over", true, false, PlayerStatus::InMatch, {}, true, false, false, true},
        {"network error", false, false, PlayerStatus::InMatch, std::nullopt, false, false, false, false},
        {"server error", false, false, PlayerStatus::InMatch, std::string("500 Internal"), true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LobbyRig rig;
        rig.recover.CameFromRecoveryFromGame = true;
        auto answer = c.answered
                          ? FakeGameStatusGateway::Succeed(Info{c.joinable, c.player, GameStatus::Started})
                          : FakeGameStatusGateway::Fail(c.error);
        // The same answer is queued for the lobby query and the match query, so the outcome does
        // not depend on which of them is asked.
        rig.gameStatus.lobbyAnswers.push_back(answer);
        rig.gameStatus.matchAnswers.push_back(answer);
        rig.Open({300});
        rig.GameHub().RaiseConnected();
        rig.loop.Step(2);  // past the status query's retry after no answer
        EXPECT_TRUE(rig.reports.Has("Recovery in game"));
        // A contest that is over does not reboot at once: the player first has to close the
        // dialog, so the check for no reboot comes before the click.
        if (c.endedDialog) {
            ASSERT_FALSE(rig.dialog.shown.empty());
            EXPECT_EQ(rig.dialog.shown.back().title, "The game has now ended");
            EXPECT_EQ(rig.dialog.shown.back().message, "Good luck for the next game!");
            EXPECT_EQ(rig.dialog.shown.back().button, "Ok");
            EXPECT_FALSE(rig.reboot.IsRebooting());
            rig.dialog.shown.back().click();
        }
        EXPECT_EQ(rig.reboot.IsRebooting(), c.reboots);
        EXPECT_EQ(rig.Shown(GameLobbyScreen::EliminatedViewName), c.eliminated);
        EXPECT_EQ(rig.Shown(GameLobbyScreen::GameViewName), c.battle);
        // Elimination also ends the contest for the app. The active contest is cleared and its hub
        // closed once, so nothing is left to resume.
        if (c.eliminated) {
            EXPECT_FALSE(rig.active.Game().has_value());
            EXPECT_EQ(rig.GameHub().startCloseCalls, 1);
        }
    }
}

TEST(LobbyView, AnInvalidContestLeavesForTheDashboardAndAMissingLobbyReboots) {
    LobbyRig invalid;
    // A default contest has no valid id. The view gives up before it opens a hub, so the few
    // collaborators set below are enough for this path.
    invalid.active.SetActiveGame(Korvane::Entity::GameInfoEntity{});
    invalid.BuildScene("Game", [&](Engine::Scene& scene) {
        invalid.parts = GameLobbyScreen::Build(scene);
        GameLobbyView::Collaborators c;
        c.activeGame = &invalid.active;
        c.gameHub = &invalid.gameHub;
        c.recoverLobbyOrGameState = &invalid.recover;
        c.loadScene = [&](std::string_view name) { invalid.loaded.emplace_back(name); };
        invalid.parts.view->Setup(c);
    });
    invalid.loop.Frames(2);
    invalid.View().ViewAppeared();
    invalid.loop.Step(1);
    EXPECT_EQ(invalid.loaded, (std::vector<std::string>{"Dashboard"}));
    EXPECT_TRUE(invalid.log.Contains("Returning to dashboard as Active game is invalid"));
    EXPECT_EQ(invalid.GameHubCount(), 0u);

    LobbyRig noLobby;
    // The last value leaves the lobby id empty while the contest itself stays valid. Returning to
    // the dashboard is not enough in this case: the recovery data is reset and the app reboots.
    noLobby.Open({300, 4, false, false});
    EXPECT_TRUE(noLobby.reboot.IsRebooting());
    EXPECT_TRUE(noLobby.log.Contains("Resetting recovery data and rebooting as lobbyId is invalid"));
    EXPECT_EQ(noLobby.GameHubCount(), 0u);
}

// Without runners-up both the line and the consolation prize are blank at first. Joining fills in
// the prize in all cases, which is why "Vouchers" is expected at the end even for zero runners-up.
// The details button is hidden for a cash-only contest.
TEST(LobbyView, PrizesShowTheRunnersUpLineOnlyWithRunnersUpUntilTheLobbyIsJoined) {
    struct Case {
        int runnersUp;
        bool cashOnly;
        const char* line;
        const char* consolationBeforeJoin;
        bool details;
    };
    const Case cases[] = {
        {4, false, "4 RUNNERS UP", "Vouchers", true},
        {0, false, "", "", true},
        {2, true, "2 RUNNERS UP", "Vouchers", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.runnersUp);
        LobbyRig rig;
        rig.Open({300, c.runnersUp, c.cashOnly});
        EXPECT_EQ(rig.View().finalFiveLabelText->GetText(), c.line);
        EXPECT_EQ(rig.View().consolationPrize->GetText(), c.consolationBeforeJoin);
        EXPECT_EQ(rig.View().mainPrize.front()->GetText(), "A trip to Lisbon");
        EXPECT_EQ(rig.View().IsCashGame(), c.cashOnly);
        EXPECT_EQ(rig.View().detailsButton->Object().ActiveSelf(), c.details);
        rig.ConnectAndJoin();
        EXPECT_EQ(rig.View().consolationPrize->GetText(), "Vouchers");
    }
}

// The colour depends on the direction of the change and not on its size, and an unchanged count
// does not flash at all.
TEST(LobbyView, TheCounterFlashesAmberUpAndRedDownThenSettles) {
    struct Case {
        int from;
        int to;
        std::optional<Engine::Color> flash;
    };
    const Case cases[] = {
        {0, 12, UserCountDisplayer::UpColor},
        {12, 15, UserCountDisplayer::UpColor},
        {15, 14, UserCountDisplayer::DownColor},
        {14, 14, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        LobbyRig rig;
        rig.Open({300});
        auto& counter = *rig.parts.counter;
        // A resting colour set by the test makes the return from the flash easy to tell from both
        // flash colours.
        counter.fadeToColor = Engine::Color(0.2f, 0.3f, 0.4f, 1);
        // A case that starts from 0 leaves the counter untouched, so 0 to 12 is its very first
        // update. Otherwise this call causes a flash of its own, which the two seconds below let
        // fade out before the colour is set to its resting value.
        if (c.from > 0) counter.UpdateUserCounter(c.from);
        rig.loop.Step(2);
        counter.userCounter->SetColor(counter.fadeToColor);
        counter.UpdateUserCounter(c.to);
        EXPECT_EQ(counter.userCounter->GetText(), std::to_string(c.to));
        // At 0.17 s the flash is near its peak, hence the wide tolerance. After another 1.1 s it
        // must have settled, and the tolerance is much tighter.
        rig.loop.Step(0.17);
        EXPECT_TRUE(Near(counter.userCounter->GetColor(), c.flash.value_or(counter.fadeToColor), 0.05f));
        rig.loop.Step(1.1);
        EXPECT_TRUE(Near(counter.userCounter->GetColor(), counter.fadeToColor, 0.001f));
        EXPECT_EQ(counter.Value(), c.to);
    }
}

// The join reply sets the count to 7, then the battle's own player count replaces it; the two are
// not added together.
TEST(LobbyView, TheCounterFollowsJoinsBattlesAndTheFullContest) {
    LobbyRig rig;
    rig.Open({300});
    rig.ConnectAndJoin(7);
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "7");
    rig.PushGame("MatchFound", MatchChangedJson());
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "8");  // the battle's player count
    EXPECT_EQ(rig.parts.counter->Value(), 8);
}

TEST(LobbyView, AFullContestShowsThePopupAndClosingItRebootsAThirdOfASecondLater) {
    LobbyRig rig;
    rig.Open({300});
    rig.GameHub().RaiseConnected();
    // Status 0 makes this a refusal because the contest is full. The reply carries no count, so
    // the counter falls back to the 100 players that the contest allows.
    rig.AnswerJoin(0, 0);
    EXPECT_TRUE(rig.log.Contains("OnErrorJoining - --"));
    EXPECT_EQ(rig.parts.counter->userCounter->GetText(), "100");  // the contest's maximum
    // Waits for the popup to fade in. It has to block raycasts by then, so that clicks do not
    // reach the lobby behind it.
    rig.loop.Step(0.5);
    auto* group = rig.parts.fullPopupTile->canvasGroup;
    EXPECT_FLOAT_EQ(group->Alpha(), 1);
    EXPECT_TRUE(group->BlocksRaycasts());

    auto* close = rig.parts.fullPopup->closeGameFullBlockerButton;
    // Clicks through the pointer and not on the button object, so the test also proves that the
    // button can be reached at its place on screen.
    rig.pointer.Click({270, 355});  // the button at the foot of the centred tile
    // The button is disabled at once, so a second click during the delay cannot ask for another
    // reboot.
    EXPECT_FALSE(close->IsInteractable());
    // The delay is a third of a second: 0.25 s is still too early, and 0.35 s is past it.
    rig.loop.Step(0.25);
    EXPECT_FALSE(rig.reboot.IsRebooting());
    rig.loop.Step(0.1);
    EXPECT_TRUE(rig.reboot.IsRebooting());
}

// Opening the lobby alone does not show the message; it appears when the connection starts the
// repair and goes away with the next battle.
TEST(LobbyView, TheRejoiningMessageShowsWhileAResumedContestIsRepairedUntilTheNextBattle) {
    LobbyRig rig;
    rig.recover.CameFromRecoveryFromLobby = true;
    rig.gameStatus.lobbyAnswers.push_back(
        FakeGameStatusGateway::Succeed(Info{true, PlayerStatus::InMatch, GameStatus::Started}));
    // Both kinds of query get a running contest as their answer, so the repair succeeds whichever
    // of them is asked.
    rig.gameStatus.matchAnswers.push_back(
        FakeGameStatusGateway::Succeed(Info{true, PlayerStatus::InMatch, GameStatus::Started}));
    rig.Open({300});
    auto* panel = rig.parts.rejoining->panel;
    EXPECT_FALSE(panel->ActiveSelf());
    rig.GameHub().RaiseConnected();  // the reconnection recovery finds the resumed contest running
    EXPECT_TRUE(panel->ActiveSelf());
    rig.PushGame("MatchFound", MatchChangedJson());
    EXPECT_FALSE(panel->ActiveSelf());
}

}  // namespace
}  // namespace HubTests
