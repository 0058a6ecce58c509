'use strict';
// Private contests: each belongs to an operator's tenant and is entered with a four-character entry code.
//
// POST /game-service/api/game/<code>/join (tenant, bearer and correlation ids checked; no body): subscribes the
//   signed-in player. Answers {records: contest | null} (the contest record while its lobby is open or it is
//   starting, or when the contest was added with replyWithContest; else null), 404 for an unknown code, and 400
//   with {Records: null, Errors: [text]} for "Invalid pin code entered" (not four letters or digits), "You are
//   already subscribed to the game" and "Game is finished or has not yet started".
// GET /game-service/api/game/<id>/unsubscribe-to-subscribed-game (same checks): ends the subscription; the id
//   must be the lower-case hyphenated contest id (404 otherwise, also when the player was not subscribed).
// GET /game-service/api/Game/getSubscribedGames (same checks, and x-tenant-id must be the public tenant, 403
//   otherwise): {records: [contest record...]} of the player's subscriptions that have not finished.
//
// Every private contest is a contest of the game hub (ctx.game), so its lobby is joined as any other; the hub
// refuses its "Join" from a connection of another tenant.
//
// Control (JSON, under /_control):
//   POST /private/contests {tenantId, code, branchName?, status? ("Not started"), startsInSeconds? (600),
//        mainPrize?, consolationPrize?, media?, replyWithContest?} -> {gameId, lobbyId, record}
//   POST /private/status {gameId, status}: sets the status; "Lobby opened" and "Starting" also push the
//        notification "Lobby opened" / "Game starting" with the contest record to every notification connection
//   GET  /private/subscriptions -> {subscriptions: [{deviceId, gameId, code, tenantId}]}
//   POST /private/config {publicTenant}: the tenant the list is asked under ("korvane" unless told)
// A reset forgets the private contests and the subscriptions.

const crypto = require('node:crypto');
const { contestRecord } = require('../lib/contest-record');

const CORRELATION = /^[0-9a-f]{32}$/;
const CODE = /^[A-Za-z0-9]{4}$/;
const LIVE = new Set(['Lobby opened', 'Starting']);
const DEFAULT_PUBLIC_TENANT = 'korvane';

function title(res, status, text) {
  return res.status(status).json({ title: text, status });
}

function errors(res, status, text) {
  return res.status(status).json({ Records: null, Errors: [text] });
}

module.exports = function register(app, ctx) {
  const state = { contests: new Map(), subscriptions: [], publicTenant: DEFAULT_PUBLIC_TENANT };
  const game = '/game-service/api';

  function reset() {
    state.contests.clear();
    state.subscriptions = [];
    state.publicTenant = DEFAULT_PUBLIC_TENANT;
  }

  // Header checks and the signed-in player; each refusal is answered here and gives null.
  async function player(req, res) {
    if (!req.get('x-tenant-id')) return title(res, 400, 'Missing x-tenant-id'), null;
    if (!CORRELATION.test(req.get('x-correlation-id') || '') || !CORRELATION.test(req.get('x-parent-id') || '')) {
      return title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id'), null;
    }
    const user = await ctx.identity.authenticate(req, res);
    if (!user) {
      res.status(401).set('WWW-Authenticate', 'Bearer error="invalid_token"').json({ title: 'Unauthorized', status: 401 });
      return null;
    }
    return user;
  }

  const wrap = (fn) => (req, res, next) => Promise.resolve(fn(req, res)).catch(next);
  const byCode = (code) => [...state.contests.values()].find((p) => p.code === code);
  const subscribed = (deviceId, gameId) => state.subscriptions.find((s) => s.deviceId === deviceId && s.gameId === gameId);
  const record = (p) => contestRecord(ctx, p.contest);

  app.post(`${game}/game/:code/join`, wrap(async (req, res) => {
    const user = await player(req, res);
    if (!user) return;
    const code = req.params.code;
    if (!CODE.test(code)) return errors(res, 400, 'Invalid pin code entered');
    const p = byCode(code);
    if (!p) return title(res, 404, 'Not Found');
    if (p.contest.status === 'Finished') return errors(res, 400, 'Game is finished or has not yet started');
    if (subscribed(user.deviceId, p.contest.id)) return errors(res, 400, 'You are already subscribed to the game');
    state.subscriptions.push({ deviceId: user.deviceId, gameId: p.contest.id, code: p.code, tenantId: p.tenantId });
    const withContest = p.replyWithContest || LIVE.has(p.contest.status);
    res.json({ records: withContest ? record(p) : null, errors: [] });
  }));

  app.get(`${game}/game/:gameId/unsubscribe-to-subscribed-game`, wrap(async (req, res) => {
    const user = await player(req, res);
    if (!user) return;
    const s = subscribed(user.deviceId, req.params.gameId);
    if (!s) return title(res, 404, 'Not subscribed');
    state.subscriptions = state.subscriptions.filter((x) => x !== s);
    res.json({ records: true, errors: [] });
  }));

  app.get(`${game}/Game/getSubscribedGames`, wrap(async (req, res) => {
    const user = await player(req, res);
    if (!user) return;
    if (req.get('x-tenant-id') !== state.publicTenant) return title(res, 403, 'The list is asked under the public tenant');
    const games = state.subscriptions
      .filter((s) => s.deviceId === user.deviceId)
      .map((s) => state.contests.get(s.gameId))
      .filter((p) => p && p.contest.status !== 'Finished')
      .map(record);
    res.json({ records: games, errors: [] });
  }));

  if (!ctx.controlRouter) return;
  const router = ctx.controlRouter;
  ctx.control.onReset(reset);

  router.post('/private/contests', (req, res) => {
    const b = req.body || {};
    if (typeof b.tenantId !== 'string' || !b.tenantId) return res.status(400).json({ error: 'tenantId needed' });
    if (typeof b.code !== 'string' || !CODE.test(b.code)) return res.status(400).json({ error: 'a four-character code' });
    if (byCode(b.code)) return res.status(400).json({ error: 'code in use' });
    if (!ctx.game) return res.status(500).json({ error: 'no game hub' });
    const wanted = {
      gameId: crypto.randomUUID(),
      tenantId: b.tenantId,
      branchName: b.branchName || `${b.tenantId} contest`,
      mainPrize: b.mainPrize,
      consolationPrize: b.consolationPrize,
      media: b.media,
      bots: b.bots === undefined ? 1 : b.bots,
      startAt: new Date(Date.now() + (b.startsInSeconds === undefined ? 600 : b.startsInSeconds) * 1000).toISOString(),
    };
    for (const key of Object.keys(wanted)) if (wanted[key] === undefined) delete wanted[key];
    const contest = ctx.game.makeContest(wanted);
    contest.status = b.status || 'Not started';
    ctx.game.putContest(contest);
    const p = { contest, code: b.code, tenantId: b.tenantId, replyWithContest: !!b.replyWithContest };
    state.contests.set(contest.id, p);
    res.json({ gameId: contest.id, lobbyId: contest.lobbyId, record: record(p) });
  });

  router.post('/private/status', (req, res) => {
    const b = req.body || {};
    const p = state.contests.get(String(b.gameId || '').toLowerCase());
    if (!p || typeof b.status !== 'string') return res.status(400).json({ error: 'gameId of a private contest and status' });
    p.contest.status = b.status;
    let pushed = 0;
    const type = b.status === 'Lobby opened' ? 'Lobby opened' : b.status === 'Starting' ? 'Game starting' : null;
    if (type && ctx.notifications) {
      pushed = ctx.notifications.push({ type, gameId: p.contest.id, lobbyId: p.contest.lobbyId, game: record(p) });
    }
    res.json({ record: record(p), pushed });
  });

  router.get('/private/subscriptions', (req, res) => res.json({ subscriptions: state.subscriptions }));

  router.post('/private/config', (req, res) => {
    const b = req.body || {};
    if (typeof b.publicTenant === 'string' && b.publicTenant) state.publicTenant = b.publicTenant;
    res.json({ publicTenant: state.publicTenant });
  });
};
