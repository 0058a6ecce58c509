'use strict';
// The game hub (service "gameplay", hub "game", query "gameId") with a small real contest: players join a lobby,
// the contest starts (by the control API or by itself once enough players joined), players are paired into
// battles of rock, paper and scissors, each battle is decided by the two moves (a missing move, "N/A", loses to
// any move; equal moves draw), the loser of a battle loses a regular life, a player without regular lives is
// offered an extra ("golden") life while one is left, and the last player standing wins. Bots fill a contest for
// a player alone. The contest's status and each player's status are what the game service's status routes
// answer (ctx.contests, read by routes/server-access.js).
//
// Invocations: "Join", "move", "nextMatch", "redeemGoldenLife", "deniedToRedeemGoldenLife", "ReconnectToMatch".
// Server invocations: "NotifyLobbyStateChanged", "MatchFound", "MatchStateChange", "Winner", "GameOver".
// Every reply can be scripted instead through POST /_control/hub/reply {hub: "game", target, result | error}, and
// every fault of the hub plumbing applies (POST /_control/hub/fault {hub: "game", kind, ...}).
//
// Control (JSON, under /_control/game):
//   POST /game/contest {gameId, lobbyId?, lives? (1), goldenLives? (0), bots? (0), botMove? ("Rock" | "random" |
//        "none"), botMoveDelayMs? (500), minPlayers? (2), autoStart? (false), startDelayMs? (3000), maxPlayers?
//        (100), lobbyState? ("Open"), moveTimeoutMs? (9000), goldenTimeoutMs? (8000), resultDelayMs? (300),
//        startAt?, prizes?}  -> the contest (replaces one of that id)
//   POST /game/start {gameId}            the contest starts now: status "Started", the first battles are found
//   POST /game/resolve {gameId}          every open battle is decided now (missing moves count as "N/A")
//   GET  /game/state?gameId=             the contest, its players and battles
//   POST /game/token {deviceId, claims?} an access token for that account (made when missing), for tests
//   POST /game/auth {required}           whether negotiation needs a valid access token (default true)
// A contest that was never set up is made with the defaults (and autoStart with one bot) when somebody joins it.

const crypto = require('node:crypto');

const MOVES = ['Rock', 'Paper', 'Scissors'];
const BEATS = { Rock: 'Scissors', Paper: 'Rock', Scissors: 'Paper' };
const PLAYER_STATUS = {
  inMatch: 'In match',
  waiting: 'Waiting opponent',
  golden: 'Waiting for redeeming golden life',
  out: 'Game Over',
  winner: 'Winner',
  reconnected: 'ReConnectedWhileInMatch',
};

const DEFAULTS = {
  lives: 1,
  goldenLives: 0,
  bots: 0,
  botMove: 'random',
  botMoveDelayMs: 500,
  minPlayers: 2,
  autoStart: false,
  startDelayMs: 3000,
  maxPlayers: 100,
  lobbyState: 'Open',
  moveTimeoutMs: 9000,
  goldenTimeoutMs: 8000,
  resultDelayMs: 300,
  endDelayMs: 3000,
  countdownSeconds: 7,
  timeScale: 1,
};
// The timings that timeScale divides (virtual time k times as fast in the client's tests).
const TIMINGS = ['botMoveDelayMs', 'startDelayMs', 'moveTimeoutMs', 'goldenTimeoutMs', 'resultDelayMs', 'endDelayMs'];
// Sent every 4 s: a quiet lobby must not trip the client's 12-second slow-connection check.
const KEEP_ALIVE_MS = 4000;

function uuid() {
  return crypto.randomUUID();
}

function lower(id) {
  return String(id || '').toLowerCase();
}

// The argument member named `name` without regard to case.
function member(arg, name) {
  if (!arg || typeof arg !== 'object') return undefined;
  const key = Object.keys(arg).find((k) => k.toLowerCase() === name.toLowerCase());
  return key === undefined ? undefined : arg[key];
}

module.exports = function register(hubs, ctx) {
  if (!ctx.contests) ctx.contests = new Map();
  const contests = new Map(); // lower-case id -> contest
  let authRequired = true;
  let hub = null;

  // ---- accounts ----

  function userOfToken(token) {
    if (!token) return null;
    const saved = ctx.identity.accessTokens.get(token);
    if (!saved) return null;
    if (saved.accessTokenExpiresAt && new Date(saved.accessTokenExpiresAt) < new Date()) return null;
    return saved.user;
  }

  function tokenOf(req) {
    const fromQuery = req.query && req.query.access_token;
    if (fromQuery) return String(fromQuery);
    const header = String(req.headers.authorization || '');
    return header.toLowerCase().startsWith('bearer ') ? header.slice(7).trim() : '';
  }

  // Negotiation needs the player's access token (the query member, as the hub clients send it).
  function authorize(req) {
    const user = userOfToken(tokenOf(req));
    if (user) return user;
    return authRequired ? false : true;
  }

  // The notification hub checks its players the same way.
  ctx.hubAuth = { authorize, userOfToken, tokenOf };

  // ---- contests ----

  function makeContest(wanted) {
    const c = { ...DEFAULTS, ...wanted };
    const scale = Number(c.timeScale) > 0 ? Number(c.timeScale) : 1;
    for (const key of TIMINGS) c[key] = c[key] / scale;
    const contest = {
      id: lower(wanted.gameId),
      lobbyId: lower(wanted.lobbyId || uuid()),
      config: c,
      goldenLivesGiven: wanted.goldenLives !== undefined,
      status: 'Lobby opened', // read by the status routes
      players: new Map(), // deviceId -> player status text, read by the status routes
      members: new Map(), // player id -> member
      battles: new Map(), // battle id -> battle
      ready: [], // player ids waiting for an opponent, in order
      startAt: wanted.startAt || new Date(Date.now() + 60000).toISOString(),
      prizes: wanted.prizes || [{ prizePosition: '1st', description: 'The main prize', id: uuid() }],
      timers: new Set(),
      events: [],
    };
    for (let i = 0; i < c.bots; i++) {
      addMember(contest, { playerId: uuid(), displayName: `Bot ${i + 1}`, bot: true }).botIndex = i;
    }
    return contest;
  }

  function putContest(contest) {
    const old = contests.get(contest.id);
    if (old) stopTimers(old);
    contests.set(contest.id, contest);
    ctx.contests.set(contest.id, contest);
    return contest;
  }

  function later(contest, ms, fn) {
    const t = setTimeout(() => {
      contest.timers.delete(t);
      try { fn(); } catch (e) { ctx.log(`game contest timer: ${e.stack || e}`); }
    }, ms);
    t.unref();
    contest.timers.add(t);
    return t;
  }

  function cancel(contest, t) {
    if (!t) return;
    clearTimeout(t);
    contest.timers.delete(t);
  }

  function stopTimers(contest) {
    for (const t of contest.timers) clearTimeout(t);
    contest.timers.clear();
  }

  const EXTRA_LIVES_CLAIM = 'zelk.claim.profile.user.goldenGameLife';
  const HAND_COLOUR_CLAIM = 'zelk.claim.profile.user.handColor';

  function addMember(contest, { playerId, deviceId, displayName, bot, conn, claims }) {
    const fromClaims = claims && claims[EXTRA_LIVES_CLAIM] !== undefined ? Number(claims[EXTRA_LIVES_CLAIM]) : NaN;
    const m = {
      claims: claims || null,
      handColor: (claims && claims[HAND_COLOUR_CLAIM]) || 'Yellow',
      id: lower(playerId),
      deviceId: deviceId || null,
      displayName: displayName || 'Player',
      bot: !!bot,
      conn: conn || null,
      regularGameLife: contest.config.lives,
      // A contest set up with its own number of extra lives gives that; else the account's claim counts.
      goldenGameLife: contest.goldenLivesGiven || !Number.isFinite(fromClaims) ? contest.config.goldenLives : fromClaims,
      isGoldenLifeRedeemed: false,
      needAsk: false,
      matches: 0,
      victories: 0,
      recentMoves: [],
      state: 'lobby', // lobby, waiting, inMatch, golden, out, winner
      battleId: null,
      missedResult: null, // a battle decided while the player had no connection
    };
    contest.members.set(m.id, m);
    setStatus(contest, m);
    return m;
  }

  function setStatus(contest, m, text) {
    if (!m.deviceId) return;
    const byState = {
      lobby: PLAYER_STATUS.waiting,
      waiting: PLAYER_STATUS.waiting,
      inMatch: PLAYER_STATUS.inMatch,
      golden: PLAYER_STATUS.golden,
      out: PLAYER_STATUS.out,
      winner: PLAYER_STATUS.winner,
    };
    contest.players.set(m.deviceId, text || byState[m.state]);
  }

  function contestOf(gameId) {
    return contests.get(lower(gameId)) || null;
  }

  // For the seeded public contest (routes/public-games.js).
  // A bot joining an open lobby, as a player would: the others hear of the new count.
  function addBot(contest) {
    if (contest.status !== 'Lobby opened' && contest.status !== 'Not started') return null;
    const index = [...contest.members.values()].filter((x) => x.bot).length;
    const m = addMember(contest, { playerId: uuid(), displayName: `Bot ${index + 1}`, bot: true });
    m.botIndex = index;
    record(contest, { event: 'joined', player: m.id });
    for (const other of contest.members.values()) {
      if (other !== m) send(other, 'NotifyLobbyStateChanged', lobbyPayload(contest, other));
    }
    return m;
  }

  ctx.game = { makeContest, putContest, start, contestOf, addBot };

  function alive(contest) {
    return [...contest.members.values()].filter((m) => m.state !== 'out' && m.state !== 'winner');
  }

  function send(m, target, arg) {
    if (m.conn && m.conn.open) m.conn.send(target, arg);
  }

  function gameInfo(contest) {
    const startIn = Math.max(0, Math.round((new Date(contest.startAt) - Date.now()) / 1000));
    const hh = String(Math.floor(startIn / 3600)).padStart(2, '0');
    const mm = String(Math.floor((startIn % 3600) / 60)).padStart(2, '0');
    const ss = String(startIn % 60).padStart(2, '0');
    return { startAt: contest.startAt, prizes: contest.prizes, status: contest.status, startIn: `${hh}:${mm}:${ss}`, id: contest.id };
  }

  function lobbyPayload(contest, m) {
    return {
      state: contest.status === 'Lobby opened' ? contest.config.lobbyState : 'Closed',
      game: gameInfo(contest),
      totalJoinedPlayers: contest.members.size,
      playerId: m ? m.id : null,
      gameId: contest.id,
      lobbyId: contest.lobbyId,
    };
  }

  function playerRaw(m, battle) {
    return {
      firstName: m.displayName,
      lastName: '',
      displayName: m.displayName,
      profilePhoto: 'avatar1',
      regularGameLife: m.regularGameLife,
      goldenGameLife: m.goldenGameLife,
      numberOfMatchesPlayed: m.matches,
      victories: m.victories,
      isGoldenLifeRedeemed: m.isGoldenLifeRedeemed,
      needAskForRedeemGoldenLife: m.needAsk,
      recentMoves: m.recentMoves.slice(-5),
      matchMove: battle && battle.moves[m.id] ? battle.moves[m.id] : 'N/A',
      id: m.id,
      handColor: m.handColor,
    };
  }

  function battleContext(contest, battle) {
    const first = contest.members.get(battle.first);
    const second = contest.members.get(battle.second);
    const elapsed = ((Date.now() - battle.startedAt) / 1000) * contest.config.timeScale;
    return {
      gameId: contest.id,
      type: battle.final ? 'Final Match' : 'Regular Match',
      result: battle.result,
      status: battle.status,
      totalPlayers: alive(contest).length,
      playerIds: [first.id, second.id],
      firstPlayer: playerRaw(first, battle),
      secondPlayer: playerRaw(second, battle),
      id: battle.id,
      remainingTime: String(Math.max(0, contest.config.countdownSeconds - elapsed).toFixed(2)),
    };
  }

  function battleSignal(contest, battle) {
    return { matchContext: battleContext(contest, battle), matchId: battle.id, gameId: contest.id };
  }

  function record(contest, what) {
    contest.events.push({ time: new Date().toISOString(), ...what });
    if (contest.events.length > 1000) contest.events.shift();
  }

  // ---- the contest's course ----

  function start(contest) {
    if (contest.status !== 'Lobby opened') return;
    contest.status = 'Started';
    record(contest, { event: 'started' });
    if (ctx.notifications) ctx.notifications.push({ type: 'Game started', gameId: contest.id, lobbyId: contest.lobbyId });
    contest.ready = [];
    for (const m of contest.members.values()) {
      m.state = 'waiting';
      setStatus(contest, m);
      contest.ready.push(m.id);
    }
    pair(contest);
  }

  function pair(contest) {
    if (contest.status !== 'Started') return;
    contest.ready = contest.ready.filter((id) => {
      const m = contest.members.get(id);
      return m && m.state === 'waiting';
    });
    const standing = alive(contest);
    if (standing.length === 1 && contest.ready.length === 1 && !standing[0].battleId) {
      win(contest, standing[0]);
      return;
    }
    while (contest.ready.length >= 2) {
      const a = contest.members.get(contest.ready.shift());
      const b = contest.members.get(contest.ready.shift());
      const battle = {
        id: uuid(),
        first: a.id,
        second: b.id,
        moves: {},
        result: 'Not known',
        status: 'Started',
        startedAt: Date.now(),
        final: alive(contest).length === 2,
        timer: null,
      };
      contest.battles.set(battle.id, battle);
      for (const m of [a, b]) {
        m.state = 'inMatch';
        m.battleId = battle.id;
        m.needAsk = false;
        m.missedResult = null;
        setStatus(contest, m);
      }
      record(contest, { event: 'matchFound', battle: battle.id, first: a.id, second: b.id });
      for (const m of [a, b]) send(m, 'MatchFound', battleSignal(contest, battle));
      battle.deadline = Date.now() + contest.config.moveTimeoutMs;
      battle.timer = later(contest, contest.config.moveTimeoutMs, () => decide(contest, battle));
      for (const m of [a, b]) if (m.bot) botMoves(contest, battle, m);
    }
  }

  function botMoves(contest, battle, m) {
    // A bot of its own move list plays its moves battle by battle, round and round.
    const own = Array.isArray(contest.config.botMoves) ? contest.config.botMoves[m.botIndex] : undefined;
    const list = own === undefined ? null : [].concat(own);
    const choice = list && list.length ? list[m.matches % list.length] : contest.config.botMove;
    if (choice === 'none') return;
    later(contest, contest.config.botMoveDelayMs, () => {
      if (battle.status !== 'Started') return;
      const move = MOVES.includes(choice) ? choice : MOVES[crypto.randomInt(3)];
      takeMove(contest, battle, m, move);
    });
  }

  function takeMove(contest, battle, m, move) {
    if (battle.status !== 'Started' || battle.moves[m.id]) return;
    battle.moves[m.id] = MOVES.includes(move) ? move : 'N/A';
    if (battle.moves[battle.first] && battle.moves[battle.second]) decide(contest, battle);
  }

  function outcome(a, b) {
    if (a === b) return 'Draw';
    if (a === 'N/A') return 'second';
    if (b === 'N/A') return 'first';
    return BEATS[a] === b ? 'first' : 'second';
  }

  function decide(contest, battle) {
    if (battle.status !== 'Started') return;
    cancel(contest, battle.timer);
    const first = contest.members.get(battle.first);
    const second = contest.members.get(battle.second);
    const a = battle.moves[first.id] || 'N/A';
    const b = battle.moves[second.id] || 'N/A';
    battle.moves[first.id] = a;
    battle.moves[second.id] = b;
    const who = outcome(a, b);
    battle.status = 'Resolved';
    battle.result = who === 'Draw' ? 'Draw' : who === 'first' ? '1st Player Winner' : '2nd Player Winner';
    for (const [m, move] of [[first, a], [second, b]]) {
      m.matches += 1;
      m.recentMoves.push(move);
      m.battleId = null;
    }
    const losers = [];
    if (who === 'first') { first.victories += 1; losers.push(second); }
    if (who === 'second') { second.victories += 1; losers.push(first); }
    for (const m of [first, second]) m.state = 'waiting';
    for (const m of losers) {
      m.regularGameLife -= 1;
      if (m.regularGameLife > 0) continue;
      if (m.goldenGameLife > 0 && !m.isGoldenLifeRedeemed && !m.bot) {
        m.state = 'golden';
        m.needAsk = true;
        later(contest, contest.config.goldenTimeoutMs, () => { if (m.state === 'golden') eliminate(contest, m); });
      } else {
        m.state = 'out';
        m.place = alive(contest).length + 1;
      }
    }
    contest.lastDecidedAt = Date.now();
    record(contest, { event: 'resolved', battle: battle.id, result: battle.result, moves: { ...battle.moves } });
    for (const m of [first, second]) {
      setStatus(contest, m);
      if (m.conn && m.conn.open) send(m, 'MatchStateChange', battleSignal(contest, battle));
      else if (!m.bot) m.missedResult = battle.id;
    }
    later(contest, contest.config.resultDelayMs, () => {
      for (const m of losers) if (m.state === 'out') eliminate(contest, m);
      for (const m of [first, second]) {
        if (m.bot && m.state === 'waiting') ready(contest, m);
      }
      checkWinner(contest);
    });
  }

  function eliminate(contest, m) {
    if (m.eliminatedSent) return;
    if (!m.place) m.place = alive(contest).filter((x) => x !== m).length + 1;
    m.state = 'out';
    m.needAsk = false;
    m.eliminatedSent = true;
    contest.ready = contest.ready.filter((id) => id !== m.id);
    setStatus(contest, m);
    record(contest, { event: 'gameOver', player: m.id });
    sendAfterResult(contest, m, 'GameOver', { playerId: m.id, gameId: contest.id });
    checkWinner(contest);
  }

  function win(contest, m) {
    if (m.state === 'winner') return;
    m.state = 'winner';
    contest.ready = contest.ready.filter((id) => id !== m.id);
    setStatus(contest, m);
    record(contest, { event: 'winner', player: m.id });
    sendAfterResult(contest, m, 'Winner', { playerId: m.id, gameId: contest.id, prizeDescription: contest.prizes[0]?.description || '' });
    contest.status = 'Finished';
    record(contest, { event: 'finished' });
    notifyPlaces(contest);
  }

  const ORDINALS = { 3: '3rd', 4: '4th', 5: '5th' };

  // Players out in 3rd to (2 + amountOfWinners)th place (5th at most) hear of their prize when the contest ends.
  function notifyPlaces(contest) {
    const winners = Number.isFinite(Number(contest.config.amountOfWinners)) ? Number(contest.config.amountOfWinners) : 3;
    const last = Math.min(2 + winners, 5);
    for (const m of contest.members.values()) {
      if (m.bot || !m.deviceId || !(m.place >= 3 && m.place <= last)) continue;
      const position = ORDINALS[m.place];
      record(contest, { event: 'prize', player: m.id, position });
      const notify = () => ctx.notifications && ctx.notifications.push({
        type: 'Prize Received', gameId: contest.id, lobbyId: contest.lobbyId, deviceId: m.deviceId,
        message: `You finished ${position}`,
      });
      const wait = (contest.lastDecidedAt || 0) + contest.config.endDelayMs - Date.now();
      if (wait <= 0) notify(); else later(contest, wait, notify);
    }
  }

  // The end of a player's contest comes endDelayMs after the deciding result, so that the result shows first;
  // a later decision (a declined extra life) ends it at once.
  function sendAfterResult(contest, m, target, arg) {
    const wait = (contest.lastDecidedAt || 0) + contest.config.endDelayMs - Date.now();
    if (wait <= 0) send(m, target, arg);
    else later(contest, wait, () => send(m, target, arg));
  }

  function checkWinner(contest) {
    if (contest.status !== 'Started') return;
    const standing = alive(contest);
    if (standing.length === 1 && !standing[0].battleId && standing[0].state !== 'golden') win(contest, standing[0]);
    else if (standing.length === 0) contest.status = 'Finished';
    else pair(contest);
  }

  function ready(contest, m) {
    if (m.state !== 'waiting') return;
    if (!contest.ready.includes(m.id)) contest.ready.push(m.id);
    pair(contest);
  }

  // ---- the hub ----

  function memberOf(conn, arg) {
    const contest = contestOf(member(arg, 'gameId') || conn.query.gameId);
    if (!contest) return { contest: null, m: null };
    const id = lower(member(arg, 'playerId'));
    return { contest, m: contest.members.get(id) || null };
  }

  const reply = (status, message, payload) => (payload === undefined ? { status, message } : { status, message, payload });

  hub = hubs.define({
    service: 'gameplay',
    hub: 'game',
    authorize,
    keepAliveMs: KEEP_ALIVE_MS,
    methods: {
      Join(conn, arg) {
        const gameId = member(arg, 'GameId') || conn.query.gameId;
        let contest = contestOf(gameId);
        if (!contest) {
          contest = putContest(makeContest({ gameId, lobbyId: member(arg, 'LobbyId'), autoStart: true, bots: 1 }));
        }
        // A private contest is played under its own tenant only (the connection's "tenant" query).
        if (contest.config.tenantId && conn.query.tenant !== contest.config.tenantId) {
          return reply(0, `Contest ${contest.id} is not played under tenant ${conn.query.tenant}`);
        }
        const playerId = lower(member(arg, 'PlayerId'));
        let m = contest.members.get(playerId);
        if (!m) {
          if (contest.status !== 'Lobby opened') {
            return reply(0, `Lobby ${contest.lobbyId} cannot be joined as the game has already started`);
          }
          if (contest.members.size >= contest.config.maxPlayers) {
            return reply(0, `Lobby ${contest.lobbyId} cannot be joined as it is full`);
          }
          const claims = conn.user && conn.user.claims ? conn.user.claims : {};
          m = addMember(contest, {
            playerId,
            deviceId: conn.user ? conn.user.deviceId : null,
            displayName: claims['zelk.claim.profile.user.displayName'] || 'Player',
            conn,
            claims,
          });
          record(contest, { event: 'joined', player: m.id });
          for (const other of contest.members.values()) {
            if (other !== m) send(other, 'NotifyLobbyStateChanged', lobbyPayload(contest, other));
          }
          if (contest.config.autoStart && contest.status === 'Lobby opened' &&
              contest.members.size >= contest.config.minPlayers && !contest.startTimer) {
            contest.startTimer = later(contest, contest.config.startDelayMs, () => start(contest));
          }
        } else {
          m.conn = conn;
        }
        return reply(1, 'Joined', lobbyPayload(contest, m));
      },
      move(conn, arg) {
        const { contest, m } = memberOf(conn, arg);
        if (!m) return reply(0, 'Player is not in this contest');
        const battle = contest.battles.get(lower(member(arg, 'matchId'))) || contest.battles.get(m.battleId);
        if (!battle || battle.status !== 'Started') return reply(0, 'No battle in progress');
        takeMove(contest, battle, m, String(member(arg, 'move') || 'N/A'));
        return reply(1, 'Move received');
      },
      nextMatch(conn, arg) {
        const { contest, m } = memberOf(conn, arg);
        if (!m) return reply(0, 'Player is not in this contest');
        if (m.state === 'out') { eliminate(contest, m); return reply(0, 'Player is out'); }
        if (m.state !== 'waiting') return reply(0, `Player is ${m.state}`);
        ready(contest, m);
        return reply(1, 'Ready');
      },
      redeemGoldenLife(conn, arg) {
        const { contest, m } = memberOf(conn, arg);
        if (!m || m.state !== 'golden') return reply(0, 'No extra life to decide on');
        m.goldenGameLife -= 1;
        m.isGoldenLifeRedeemed = true;
        m.regularGameLife = 1;
        m.needAsk = false;
        m.state = 'waiting';
        setStatus(contest, m);
        if (m.claims && m.claims[EXTRA_LIVES_CLAIM] !== undefined) {
          m.claims[EXTRA_LIVES_CLAIM] = String(Math.max(0, Number(m.claims[EXTRA_LIVES_CLAIM]) - 1));
        }
        record(contest, { event: 'redeemed', player: m.id });
        // The decision is the player's answer to the result: no "nextMatch" follows it.
        later(contest, 0, () => ready(contest, m));
        return reply(1, 'Golden life redeemed');
      },
      deniedToRedeemGoldenLife(conn, arg) {
        const { contest, m } = memberOf(conn, arg);
        if (!m || m.state !== 'golden') return reply(0, 'No extra life to decide on');
        m.state = 'out';
        // The answer goes first: the client closes the hub on "GameOver", which would cancel it.
        later(contest, 0, () => eliminate(contest, m));
        return reply(1, 'Golden life declined');
      },
      ReconnectToMatch(conn, arg) {
        const { contest, m } = memberOf(conn, arg);
        if (!m) return reply(0, 'Player is not in this contest');
        m.conn = conn;
        if (m.missedResult) {
          const id = m.missedResult;
          m.missedResult = null;
          setStatus(contest, m);
          throw new ctx.HubError(`MatchAlreadyResolveForPlayerException: battle ${id} was resolved`);
        }
        const battle = m.battleId ? contest.battles.get(m.battleId) : null;
        if (!battle || battle.status !== 'Started') return reply(0, 'No battle in progress');
        setStatus(contest, m, PLAYER_STATUS.inMatch);
        const context = battleContext(contest, battle);
        if (!battle.repaired) {
          // The client restarts its countdown at ceil(min(remaining + 2, 6)) and sends 1 s after its end.
          battle.repaired = true;
          const remaining = Number(context.remainingTime);
          const seconds = Math.ceil(Math.min(remaining + 2, 6)) + 2;
          const deadline = Date.now() + (seconds * 1000) / contest.config.timeScale;
          if (deadline > battle.deadline) {
            cancel(contest, battle.timer);
            battle.deadline = deadline;
            battle.timer = later(contest, deadline - Date.now(), () => decide(contest, battle));
          }
        }
        return reply(1, 'Battle in progress', context);
      },
    },
    onConnected(conn) {
      const contest = contestOf(conn.query.gameId);
      if (!contest || !conn.user) return;
      const m = [...contest.members.values()].find((x) => x.deviceId && x.deviceId === conn.user.deviceId);
      if (!m) return;
      m.conn = conn;
      // Back during a battle the player has not seen the end of: the status routes say so.
      if (m.battleId || m.missedResult) setStatus(contest, m, PLAYER_STATUS.reconnected);
    },
    onDisconnected(conn) {
      for (const contest of contests.values()) {
        for (const m of contest.members.values()) if (m.conn === conn) m.conn = null;
      }
    },
  });

  // ---- control ----

  function contestState(contest) {
    return {
      gameId: contest.id,
      lobbyId: contest.lobbyId,
      status: contest.status,
      config: contest.config,
      members: [...contest.members.values()].map((m) => ({
        playerId: m.id,
        deviceId: m.deviceId,
        displayName: m.displayName,
        bot: m.bot,
        connected: !!(m.conn && m.conn.open),
        state: m.state,
        status: m.deviceId ? contest.players.get(m.deviceId) : null,
        regularGameLife: m.regularGameLife,
        goldenGameLife: m.goldenGameLife,
        matches: m.matches,
        victories: m.victories,
        battleId: m.battleId,
      })),
      battles: [...contest.battles.values()].map((b) => ({
        id: b.id, first: b.first, second: b.second, moves: b.moves, result: b.result, status: b.status,
      })),
      events: contest.events,
    };
  }

  const router = ctx.controlRouter;
  if (router) {
    const withContest = (handler) => (req, res) => {
      const id = (req.body && req.body.gameId) || req.query.gameId;
      const contest = contestOf(id);
      if (!contest) return res.status(404).json({ error: `no contest ${id}` });
      handler(contest, req, res);
    };
    router.post('/game/contest', (req, res) => {
      const wanted = req.body || {};
      if (!wanted.gameId) return res.status(400).json({ error: 'gameId is required' });
      const contest = putContest(makeContest(wanted));
      res.json(contestState(contest));
    });
    router.post('/game/start', withContest((contest, req, res) => { start(contest); res.json(contestState(contest)); }));
    router.post('/game/resolve', withContest((contest, req, res) => {
      for (const battle of contest.battles.values()) decide(contest, battle);
      res.json(contestState(contest));
    }));
    router.get('/game/state', withContest((contest, req, res) => res.json(contestState(contest))));
    router.post('/game/token', (req, res) => {
      const { deviceId, claims } = req.body || {};
      if (!deviceId) return res.status(400).json({ error: 'deviceId is required' });
      let user = ctx.identity.users.get(deviceId);
      if (!user) user = ctx.identity.register(deviceId, claims || {});
      else if (claims) Object.assign(user.claims, claims);
      const accessToken = crypto.randomBytes(24).toString('hex');
      const expires = new Date(Date.now() + ctx.options.tokenLifetime * 1000);
      ctx.identity.accessTokens.set(accessToken, {
        accessToken, accessTokenExpiresAt: expires, client: { id: ctx.options.clientId }, user, scope: [],
      });
      res.json({ accessToken, expiresIn: ctx.options.tokenLifetime, deviceId, claims: user.claims });
    });
    router.post('/game/auth', (req, res) => {
      authRequired = (req.body || {}).required !== false;
      res.json({ required: authRequired });
    });
  }

  ctx.control.onReset(() => {
    for (const contest of contests.values()) {
      stopTimers(contest);
      ctx.contests.delete(contest.id);
    }
    contests.clear();
    authRequired = true;
  });
};
