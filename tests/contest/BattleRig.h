/*
 * Puts a test in control of both ends of the battle screen: hub messages go in as JSON text, and
 * what the screen then shows, plays, sends or reports is read back. Construction enters the
 * contest, raises the connection, loads the scene and hands the views their collaborators, in that
 * order. After that a test calls Found, moves the virtual clock, and calls Result or GameOver; the
 * signals reach the widgets through the match gateway the views were given. The views keep working
 * on objects the rig owns, so the rig has to outlive their use.
 */
#pragma once
// The battle screen of the "Game" scene data on the hub rig: the real match gateway on a fake game hub, the
// screen's widgets set up by hand as the scene's container would, and recorders of what it plays and reports.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contest/delivery/BattleMovesDisplayer.h"
#include "contest/delivery/ExtraLifeDisplayer.h"
#include "contest/delivery/GameMatchView.h"
#include "contest/delivery/HandAnimator.h"
#include "contest/delivery/HistoryDisplayer.h"
#include "contest/delivery/NoOpponentInfoView.h"
#include "contest/delivery/OpponentDisplayer.h"
#include "contest/delivery/OrvintaTestMatchView.h"
#include "contest/delivery/PlayerStatsDisplayer.h"
#include "contest/delivery/StatusBar.h"
#include "contest/delivery/Tension.h"
#include "contest/interactor/DetectPlayerLivesLocally.h"
#include "contest/interactor/DetectPrematureMatchResolved.h"
#include "contest/interactor/SelectHandInBattle.h"
#include "contest/interactor/UseExtraLife.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "frame/delivery/buttons/UIButton.h"
#include "frame/entity/AudioGameConfig.h"
#include "frame/entity/GameSpriteConfig.h"
#include "frame/interactor/IPlayAudio.h"
#include "frame/delivery/views/UIStoryboard.h"
#include "scenes/GameLobbyScreen.h"
#include "scenes/GameMatchScreen.h"
#include "scenes/GameScene.h"
#include "tests/contest/ContestFakes.h"
#include "tests/server/hubs/HubRig.h"
#include "tests/support/EventRecorder.h"
#include "tests/support/SceneRig.h"

namespace BattleTests {

using json = nlohmann::json;
using namespace Korvane::Delivery::Game;

// Records the clips given to Play and the last music started; the other calls are swallowed.
// Sounds that go through PlayClip leave no trace here, so Count cannot see them.
struct RecordingAudio final : Korvane::Interactor::IPlayAudio {
    std::vector<Korvane::Entity::SoundClipPtr> played;
    Korvane::Entity::SoundClipPtr music;
    void PlayClip(const std::shared_ptr<Engine::AudioClip>&, float, float, bool) override {}
    void Play(const Korvane::Entity::SoundClipPtr& c, bool) override { played.push_back(c); }
    void PlayMusic(const Korvane::Entity::SoundClipPtr& c) override { music = c; }
    // Stopping leaves `music` as it was, so that field tells what was started last, not whether it
    // is still sounding.
    void StopMusic(const Korvane::Entity::SoundClipPtr&, bool, float) override {}
    void StopCurrentMusic(bool, float) override {}
    void Stop(const Korvane::Entity::SoundClipPtr&) override {}
    void MuteMusic() override {}
    void UnmuteMusic() override {}
    void ChangePitch(const Korvane::Entity::SoundClipPtr&, float) override {}
    void ChangePitchMusic(float) override {}
    // Code that asks before playing is told that nothing is sounding, so a repeated clip is not
    // held back by this answer.
    bool IsPlaying(const Korvane::Entity::SoundClipPtr&) const override { return false; }
    // Compares with the clip's own ==, so pass the clip from the same audioConfig the widgets were
    // given. Counts run from the rig's start; take the count before and after a step to measure
    // that step alone.
    int Count(const Korvane::Entity::SoundClipPtr& clip) const {
        int n = 0;
        for (const auto& p : played) n += p == clip ? 1 : 0;
        return n;
    }
};

// One side of a battle record.
struct Side {
    // "N/A" is also what the screen sends when no hand was tapped, so a default Side in a result
    // stands for a player who did not move.
    std::string move = "N/A";
    int lives = 3;
    // Written as "goldenGameLife", apart from the regular lives. With both at 0 the screen treats
    // the local player as out.
    int golden = 1;
    bool redeemed = false;
    // Goes out as "needAskForRedeemGoldenLife". Set on the local side of a lost result, it brings
    // up the extra life offer and holds back "nextMatch".
    bool ask = false;
    int matches = 0;
    int victories = 0;
    std::vector<std::string> recent;
    std::string colour = "Black";
};

// The name fills both "firstName" and "displayName"; the last name and the photo are fixed. Moves
// travel as text here, such as "Rock", and `recent` becomes a JSON array that is empty by default.
inline json PlayerJson(const std::string& id, const std::string& name, const Side& s) {
    return {{"firstName", name},          {"lastName", "Tester"},
            {"displayName", name},        {"profilePhoto", "avatar1"},
            {"regularGameLife", s.lives}, {"goldenGameLife", s.golden},
            {"numberOfMatchesPlayed", s.matches}, {"victories", s.victories},
            {"isGoldenLifeRedeemed", s.redeemed}, {"needAskForRedeemGoldenLife", s.ask},
            {"recentMoves", s.recent},    {"matchMove", s.move},
            {"id", id},                   {"handColor", s.colour}};
}

// The battle as "ReconnectToMatch" answers it; the local player is the second player.
inline json BattleContext(const std::string& result, const Side& local, const Side& opponent,
                          const std::string& matchId = HubTests::MatchId, const std::string& type = "Regular Match",
                          const std::string& remaining = "7") {
    // The opponent is written as the first player and the ids follow the same order. Swapping the
    // two would turn the meaning of Won and Lost around, since those texts name the winner by
    // position.
    return {{"gameId", HubTests::ContestId},
            {"type", type},
            {"result", result},
            {"status", "Started"},
            {"totalPlayers", 8},
            {"playerIds", {HubTests::OpponentId, HubTests::LocalPlayerId}},
            {"firstPlayer", PlayerJson(HubTests::OpponentId, "Opal", opponent)},
            {"secondPlayer", PlayerJson(HubTests::LocalPlayerId, "Lena", local)},
            {"id", matchId},
            {"remainingTime", remaining}};
}

// Wraps the context in the outer object that the hub signals carry and turns it into text. The
// match id is written both outside and inside from one argument, so the two cannot disagree. The
// remaining time stays at its default of "7".
inline std::string Battle(const std::string& result, const Side& local, const Side& opponent,
                          const std::string& matchId = HubTests::MatchId, const std::string& type = "Regular Match") {
    return json{{"matchContext", BattleContext(result, local, opponent, matchId, type)},
                {"matchId", matchId},
                {"gameId", HubTests::ContestId}}
        .dump();
}

// Result texts as the local (second) player sees them.
inline constexpr const char* Won = "2nd Player Winner";
// Example: the opponent is "firstPlayer", so this text shows the defeat banner.
inline constexpr const char* Lost = "1st Player Winner";

// Takes its gateways, event bus and virtual clock from its bases and adds the battle's own
// interactors. Wire gives the views raw addresses of these members, so a built rig must stay where
// it is and not be copied or moved.
class BattleRig : public HubTests::HubRig, public TestSupport::SceneRig {
public:
    // With `reconnectedInBattle`, the status queries after the connection say the player came back during a
    // battle, so the recovery asks for it with "ReconnectToMatch".
    explicit BattleRig(bool reconnectedInBattle = false) {
        // The answers have to be in place before the connection is raised below, because the
        // recovery asks for the status once connected.
        if (reconnectedInBattle) {
            using Info = HubTests::FakeGameStatusGateway::Info;
            Info game;
            game.GameStatus = HubTests::MS::GameStatus::Started;
            game.PlayerStatus = HubTests::MS::PlayerStatus::InMatch;
            game.IsContestJoinable = true;
            // Copied from the lobby's answer, so the two answers differ only in the player status.
            Info player = game;
            player.PlayerStatus = HubTests::MS::PlayerStatus::ReconnectedWhileInMatch;
            gameStatus.lobbyAnswers = {HubTests::FakeGameStatusGateway::Succeed(game)};
            gameStatus.matchAnswers = {HubTests::FakeGameStatusGateway::Succeed(player)};
        }
        // The contest must be entered before the connection is raised. Build comes last, so the
        // views are created when both have already happened.
        EnterContest();
        GameHub().RaiseConnected();
        Build();
    }
    // Against the loopback server: the contest is entered by the test.
    explicit BattleRig(const HubTests::LoopbackOptions& loopback) : HubRig(loopback) { Build(); }
    // Runs while the match gateway, the bus and the loop still exist, as those belong to the
    // bases, and before the interactors themselves are destroyed. `lives` has no Setup in Wire and
    // needs no step here.
    ~BattleRig() {
        premature.Dispose();
        select.Dispose();
        extraLife.Dispose();
    }

    // Fills in the user and the two configs first, because Wire passes them on. The loopback
    // constructor calls this without entering a contest.
    void Build() {
        user.user->HandType = 2;
        // This number reaches the offer's counter, which then reads "You Have 1".
        user.user->ExtraLives = 1;
        sprites = Korvane::Scenes::GameScene::MakeGameSprites();
        audioConfig = Korvane::Scenes::GameScene::MakeGameAudio();
        // Registered at the scene's own path, where the storyboard and the segues look for its screens.
        Register("Game", [this](Engine::Scene& s) {
            // Runs while the scene is being loaded and fills in the view pointers that Wire and
            // the tests use.
            const auto views = Korvane::Scenes::GameScene::Build(s);
            statusBar = views.statusBar;
            tension = views.tension;
            // Looks at root objects by name. The views are collected in a first pass so that
            // `view` is known before the second pass hands it to the storyboard, whatever the
            // order of the roots.
            for (Engine::GameObject* root : s.RootObjects()) {
                if (root->Name() == Korvane::Scenes::GameMatchScreen::ViewName) view = root->GetComponent<GameMatchView>();
                if (root->Name() == Korvane::Scenes::GameMatchScreen::TestViewName) {
                    developer = root->GetComponent<OrvintaTestMatchView>();
                }
            }
            // The battle on its own: the storyboard starts at the battle screen instead of the lobby, which
            // would act on the contest the tests set up later.
            for (Engine::GameObject* root : s.RootObjects()) {
                if (root->Name() == Korvane::Scenes::GameLobbyScreen::ViewName) root->SetActive(false);
                if (auto* storyboard = root->GetComponent<Korvane::Delivery::Views::UIStoryboard>()) {
                    // Needs `view` from the first pass; set any earlier it could still be null.
                    storyboard->initialView = view;
                }
            }
        }, Korvane::Scenes::GameMatchScreen::ScenePath);
        // Wire dereferences `view`, `tension` and the widgets at once, so the load has to be
        // complete when this call returns.
        scenes.LoadSceneNow("Game");
        Wire();
    }

    // Searches below the battle screen's own object, so T must be a component of that screen or of
    // its children.
    template <class T>
    T& Find() {
        T* found = view->Object().GetComponentInChildren<T>(true);
        // A missing component ends the test with an exception here; the function returns a
        // reference, so there is no null for the caller to check.
        if (!found) throw std::runtime_error("missing component");
        return *found;
    }

    // Signals of the game hub.
    void Found(const Side& local = {}, const Side& opponent = {}, const std::string& id = HubTests::MatchId,
               const std::string& type = "Regular Match") {
        // A running battle carries "Not known" as its result. The same text in a later Result,
        // after a move, is shown as a loss with an error toast.
        PushGame("MatchFound", Battle("Not known", local, opponent, id, type));
    }
    void Result(const std::string& result, const Side& local, const Side& opponent,
                const std::string& id = HubTests::MatchId, const std::string& type = "Regular Match") {
        // The id and type have the same defaults as in Found, so a plain Found followed by a plain
        // Result speaks of one battle. When Found was given another id or type, give it here too.
        PushGame("MatchStateChange", Battle(result, local, opponent, id, type));
    }
    void GameOver() {
        PushGame("GameOver", json{{"playerId", HubTests::LocalPlayerId}, {"gameId", HubTests::ContestId}}.dump());
    }
    // Counts over the rig's whole life and not per battle: after two battles that both ran to
    // eight seconds, Sent("move") is 2.
    size_t Sent(const std::string& method) const {
        size_t n = 0;
        // GameHub() is not const, and the cast lets this read-only count be called on a const rig.
        for (const auto& i : const_cast<BattleRig*>(this)->GameHub().Invocations()) n += i.method == method ? 1 : 0;
        return n;
    }
    // Later invocations overwrite earlier ones, so the newest argument remains. The result is
    // empty when the method was never sent, which makes a search in it fail as wanted.
    std::string LastArgument(const std::string& method) {
        std::string found;
        for (const auto& i : GameHub().Invocations()) {
            if (i.method == method) found = i.argument;
        }
        return found;
    }
    // Answers the pending "ReconnectToMatch" with the running battle.
    void AnswerReconnect(const std::string& matchId, const std::string& remaining) {
        // The request has to be pending already, so let the recovery run first; otherwise this
        // throws.
        auto pending = GameHub().FindPending("ReconnectToMatch");
        if (!pending) throw std::runtime_error("no ReconnectToMatch asked");
        // Both sides are defaults, so the battle comes back with no moves made. The remaining time
        // is passed as text, as the record holds it.
        json reply = {{"status", 1}, {"message", "m"}, {"payload", BattleContext("Not known", Side{}, Side{}, matchId,
                                                                                   "Regular Match", remaining)}};
        GameHub().Reply(*pending, reply.dump());
    }
    // A pointer click at the centre of choice button i, as a finger taps it.
    void ClickChoice(int i) {
        // Corners 0 and 2 lie opposite each other, so their average is the centre. For example,
        // (100, 200) and (300, 260) give a click at (200, 230).
        auto corners = view->battleMovesDisplayer->handButtons[i]->GetRectTransform()->WorldCorners();
        pointer.Click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
        loop.Frames(2);  // the button fires at the start of its press animation, on the next frame
    }
    std::string CountdownText() const { return view->battleCountdown->GetText(); }
    // The index follows the hand order used by the icons: 0 is rock, 1 is paper and 2 is scissors.
    bool ButtonInteractable(int i) const { return view->battleMovesDisplayer->handButtons[i]->Interactable(); }
    Engine::SpritePtr Icon(int i) const { return view->battleMovesDisplayer->handIcons[i]->GetSprite(); }
    std::string StatusText() const { return statusBar->text->GetText(); }

    std::shared_ptr<Korvane::Entity::GameSpriteConfig> sprites;
    std::shared_ptr<Korvane::Entity::AudioGameConfig> audioConfig;
    RecordingAudio audio;
    ContestTests::FakeToast toast;
    Korvane::Interactor::Game::SelectHandInBattle select;
    Korvane::Interactor::Game::UseExtraLife extraLife;
    Korvane::Interactor::Game::DetectPlayerLivesLocally lives;
    Korvane::Interactor::Game::DetectPrematureMatchResolved premature;
    // Created with the members, so it exists before the constructor body enters the contest and
    // raises the connection.
    TestSupport::EventRecorder events{bus};
    // These four point into the loaded scene, which owns them. They are null until the scene's
    // builder has run.
    StatusBar* statusBar = nullptr;
    Tension* tension = nullptr;
    GameMatchView* view = nullptr;
    OrvintaTestMatchView* developer = nullptr;

private:
    // Sets up the interactors first, then the small widgets, and the main view near the end, so
    // that the main view gets its collaborators when its widgets already have theirs.
    void Wire() {
        select.Setup(match);
        extraLife.Setup(match);
        premature.Setup(match, bus, loop.Loop());
        // Follows Setup, which gives it the match, the bus and the loop.
        premature.Initialize();
        // The widgets get a plain reference, while the rig's shared pointer keeps the config
        // alive.
        for (auto* hand : {view->playerHand, view->opponentHand}) hand->Setup(*sprites);
        for (auto* history : {view->playerMoves, view->opponentMoves}) history->Setup(*sprites);
        BattleMovesDisplayer::Collaborators moves;
        moves.selectHandInBattle = &select;
        moves.spriteConfig = sprites.get();
        moves.audioGameConfig = audioConfig.get();
        moves.playAudio = &audio;
        view->battleMovesDisplayer->Setup(moves);
        view->battleMovesDisplayer->ResetChoiceButtons();
        PlayerStatsDisplayer::Collaborators stats;
        stats.spriteConfig = sprites.get();
        stats.audioGameConfig = audioConfig.get();
        stats.playAudio = &audio;
        // The same interactor goes to the offer below, so the stats and the offer work on one
        // extra life state.
        stats.useExtraLife = &extraLife;
        stats.showTension = tension;
        stats.reportEvent = &bus;
        view->playerStatsDisplayer->Setup(stats);
        view->playerStatsDisplayer->Reset();
        ExtraLifeDisplayer::Collaborators offer;
        offer.useExtraLife = &extraLife;
        offer.userGateway = &user;
        offer.audioGameConfig = audioConfig.get();
        offer.playAudio = &audio;
        offer.showToast = &toast;
        offer.match = &match;
        offer.reportEvent = &bus;
        Find<ExtraLifeDisplayer>().Setup(offer);
        NoOpponentInfoView::Collaborators repair;
        // Takes the displayer that was set up above and the main view itself, which gets its own
        // collaborators only after this.
        repair.battleMovesDisplayer = view->battleMovesDisplayer;
        repair.gameMatchView = view;
        repair.match = &match;
        // Addresses of the events inside matchInfo, not copies, so what is raised there reaches
        // this view.
        repair.onGet = &matchInfo.OnGet();
        repair.onGetMatchAlreadyFinished = &matchInfo.OnGetMatchAlreadyFinished();
        repair.lobby = &lobby;
        repair.reportEvent = &bus;
        Find<NoOpponentInfoView>().Setup(repair);
        GameMatchView::Collaborators c;
        c.showStatus = statusBar;
        c.audioGameConfig = audioConfig.get();
        c.playAudio = &audio;
        c.userGateway = &user;
        c.showToast = &toast;
        c.gameHubGateway = &gameHub;
        c.match = &match;
        c.detectPlayerLivesLocally = &lives;
        c.checkConnection = &checkConnection;
        c.recoverLobbyOrGameState = &recover;
        c.reportEvent = &bus;
        c.detectApplicationEvents = &appEvents;
        c.activeGameInfo = &active;
        // The same instance that was initialised above; the destructor disposes it.
        c.detectPrematureMatchResolved = &premature;
        view->Setup(c);
        developer->Setup(match);
    }
};

}  // namespace BattleTests
