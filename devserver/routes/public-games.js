'use strict';
// The next public contest and the contest pictures.
//
// GET /game-service/api/Game/nextgameinfo (tenant, bearer and correlation ids checked): the seeded public
// contest as the full contest record (lib/contest-record.js) while it has not started, else an empty body. It
// is a contest of the game hub (ctx.contests), so joining its lobby and playing it work as for any contest.
//
// The seeded public contest: its lobby opens lobbyOpensInSeconds after the server starts (20), with a "Lobby
// opened" notification carrying the record; it starts startsAfterLobbySeconds later (45), plays with its bots,
// and once it has finished a new one is seeded on the same schedule. A started contest is never offered.
//
// GET /media/<name>.png: PNG pictures made at start ("lobby", "finished", "background", "dashboard", and any
// other name, each with its own pattern). Faults come from the control API's scripts (404, bodySize with
// chunkBytes for a transfer that runs past a client's limit, hang).
//
// Control (JSON, under /_control/game):
//   POST /game/public {lobbyOpensInSeconds? (20), startsAfterLobbySeconds? (45), bots? (3), lives?, goldenLives?,
//        botMove?, media?, mainPrize?, consolationPrize?, offered? (true)} -> {gameId, lobbyId, status, record}
//        replaces the seeded contest with a new one on that schedule (offered false: nextgameinfo answers empty)
//   GET  /game/public -> the same for the current one

const crypto = require('node:crypto');
const { contestRecord } = require('../lib/contest-record');
const png = require('../lib/png');

const CORRELATION = /^[0-9a-f]{32}$/;
// Three regular lives (two hearts on the battle screen) and one extra life.
// Prizes for the 1st to the 5th place.
const SCHEDULE = {
  lobbyOpensInSeconds: 20, startsAfterLobbySeconds: 45, bots: 3, offered: true, lives: 3, goldenLives: 1,
  prizes: ['1st', '2nd', '3rd', '4th', '5th'].map((prizePosition, i) => ({
    prizePosition, description: i === 0 ? 'The main prize' : 'A consolation prize', id: crypto.randomUUID(),
  })),
};

function title(res, status, text) {
  return res.status(status).json({ title: text, status });
}

module.exports = function register(app, ctx) {
  const pictures = new Map();
  const picture = (name) => {
    if (!pictures.has(name)) {
      let seed = 0;
      for (const ch of name) seed = (seed * 31 + ch.charCodeAt(0)) % 997;
      pictures.set(name, png.pattern(240, 160, seed + 1));
    }
    return pictures.get(name);
  };
  for (const name of ['lobby', 'finished', 'background', 'dashboard']) picture(name);

  app.get('/media/:file', (req, res) => {
    const match = /^([A-Za-z0-9_-]{1,64})\.png$/.exec(req.params.file);
    if (!match) return title(res, 404, 'Not Found');
    res.set('Content-Type', 'image/png').send(picture(match[1]));
  });

  // ---- the seeded public contest ----

  let seeded = null; // { contest, schedule, timers }
  let watcher = null;

  function clear() {
    if (!seeded) return;
    for (const t of seeded.timers) clearTimeout(t);
    seeded = null;
  }

  function seed(asked) {
    clear();
    if (!ctx.game) return null;
    const schedule = { ...SCHEDULE, ...(asked || {}) };
    const lobbyAt = Date.now() + schedule.lobbyOpensInSeconds * 1000;
    const startAt = lobbyAt + schedule.startsAfterLobbySeconds * 1000;
    const wanted = {
      gameId: crypto.randomUUID(),
      bots: 0,
      lives: schedule.lives,
      goldenLives: schedule.goldenLives,
      botMove: schedule.botMove,
      prizes: schedule.prizes,
      media: schedule.media,
      mainPrize: schedule.mainPrize,
      consolationPrize: schedule.consolationPrize,
      lobbyDurationSeconds: schedule.startsAfterLobbySeconds,
      startAt: new Date(startAt).toISOString(),
    };
    for (const key of Object.keys(wanted)) if (wanted[key] === undefined) delete wanted[key];
    const contest = ctx.game.makeContest(wanted);
    contest.status = schedule.lobbyOpensInSeconds > 0 ? 'Not started' : 'Lobby opened';
    ctx.game.putContest(contest);
    seeded = { contest, schedule, timers: new Set() };
    const at = (ms, fn) => {
      const t = setTimeout(() => {
        seeded && seeded.timers.delete(t);
        try { fn(); } catch (e) { ctx.log(`public contest: ${e.stack || e}`); }
      }, Math.max(0, ms));
      t.unref();
      seeded.timers.add(t);
    };
    const openLobby = () => {
      contest.status = 'Lobby opened';
      if (ctx.notifications) {
        ctx.notifications.push({ type: 'Lobby opened', gameId: contest.id, lobbyId: contest.lobbyId, game: contestRecord(ctx, contest) });
      }
    };
    if (schedule.lobbyOpensInSeconds > 0) at(lobbyAt - Date.now(), openLobby);
    // The bots join the open lobby one by one, evenly over its time; any still missing join at the start.
    const bots = Math.max(0, Number(schedule.bots) || 0);
    const spacing = (schedule.startsAfterLobbySeconds * 1000) / (bots + 1);
    for (let i = 1; i <= bots; i++) at(lobbyAt + i * spacing - Date.now(), () => ctx.game.addBot(contest));
    at(startAt - Date.now(), () => {
      const joined = [...contest.members.values()].filter((m) => m.bot).length;
      for (let i = joined; i < bots; i++) ctx.game.addBot(contest);
      ctx.game.start(contest);
    });
    return seeded;
  }

  function describe() {
    if (!seeded) return { gameId: null };
    const { contest } = seeded;
    return { gameId: contest.id, lobbyId: contest.lobbyId, status: contest.status, record: contestRecord(ctx, contest) };
  }

  function offered() {
    if (!seeded || !seeded.schedule.offered) return null;
    const status = seeded.contest.status;
    return status === 'Not started' || status === 'Lobby opened' ? seeded.contest : null;
  }

  // A finished contest makes room for the next one on the same schedule.
  function watch() {
    if (watcher) clearInterval(watcher);
    watcher = setInterval(() => {
      if (seeded && seeded.contest.status === 'Finished') seed(seeded.schedule);
    }, 1000);
    watcher.unref();
  }

  // After every module is registered, so that a reset clears the game hub's contests before seeding again.
  setImmediate(() => {
    seed();
    watch();
    ctx.control.onReset(() => seed());
  });

  if (ctx.controlRouter) {
    ctx.controlRouter.post('/game/public', (req, res) => {
      seed(req.body || {});
      res.json(describe());
    });
    ctx.controlRouter.get('/game/public', (req, res) => res.json(describe()));
  }

  app.get('/game-service/api/Game/nextgameinfo', async (req, res, next) => {
    try {
      if (!req.get('x-tenant-id')) return title(res, 400, 'Missing x-tenant-id');
      if (!CORRELATION.test(req.get('x-correlation-id') || '') || !CORRELATION.test(req.get('x-parent-id') || '')) {
        return title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id');
      }
      const user = await ctx.identity.authenticate(req, res);
      if (!user) {
        return res.status(401).set('WWW-Authenticate', 'Bearer error="invalid_token"').json({ title: 'Unauthorized', status: 401 });
      }
      const contest = offered();
      if (!contest) return res.status(200).type('application/json').send('');
      res.json(contestRecord(ctx, contest));
    } catch (e) {
      next(e);
    }
  });
};
