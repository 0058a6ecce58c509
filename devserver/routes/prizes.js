'use strict';
// The game service's prize routes: "Game/lastwinnerinfo", the winner of the last public contest, answered only
// under the public tenant to a signed-in player with correlation ids. Its controls (under /_control):
//   POST /lastwinner {winner: {id, username, photo, prize} | null, empty?: true}: what the route answers next
//        (null: the JSON literal null; empty: a 200 with an empty body); GET /lastwinner shows it.
//   POST /prizes/config {publicTenant}: the tenant the route counts as public ("korvane" unless told).
//
// "Prize" of the game service: GET answers the signed-in player's won prizes under "x-tenant-id" as
// {"PrizesInfo": [...]} (each as the service sends it: Id, Status, AwardedAt, PrizePosition, PrizeType, ...,
// the weekly prize with PrizeType "Leaderboard prize"); POST claims one, taking only a JSON object of exactly
// "claimRequestId" and "email" (else 400), under the prize's own tenant (else 404), and marks it "Pending".
// The leaderboard routes answer "Leaderboard/my/global/previous-week/position" with {"SurvivedInfo":
// {"TotalSurvived"}} from this state as well. Controls:
//   POST /prizes {tenant? (the public one), deviceId? (any player), prizes: [...] | absent, empty?: true,
//        raw?: text}: what GET answers for that tenant (empty: a 200 with an empty body; raw: that body as is)
//   (a tenant without a seeded list answers an empty body: no prizes)
//   GET  /prizes -> {tenants, claims}: the seeded lists and every claim received, in order
//   POST /prizes/received {gameId?}: the notification hub pushes "Prize Received"
//   POST /prizes/position {totalSurvived}: what the position route answers (0 unless told)
// A reset brings back the default winner, the public tenant "korvane", no prizes and no claims.

const CORRELATION = /^[0-9a-f]{32}$/;
const DEFAULT_PUBLIC_TENANT = 'korvane';
const DEFAULT_WINNER = {
  id: '6f9619ff-8b86-d011-b42d-00c04fc964ff',
  username: 'Mira Okafor',
  photo: 'DefaultImage3',
  prize: '£250 CASH',
};

function title(res, status, text) {
  return res.status(status).json({ title: text, status });
}

const wrap = (fn) => (req, res, next) => Promise.resolve(fn(req, res)).catch(next);

module.exports = function register(app, ctx) {
  const game = '/game-service/api';
  const state = {};
  const reset = () => {
    state.publicTenant = DEFAULT_PUBLIC_TENANT;
    state.lastWinner = { ...DEFAULT_WINNER };
    state.emptyBody = false;
    state.prizeAnswers = new Map(); // tenant -> { deviceId, prizes, empty, raw }
    state.claims = [];
    state.totalSurvived = 0;
  };
  reset();
  ctx.control.onReset(reset);
  ctx.prizes = state;

  const router = ctx.controlRouter;
  router.post('/lastwinner', (req, res) => {
    const b = req.body || {};
    state.emptyBody = b.empty === true;
    state.lastWinner = b.winner === undefined ? null : b.winner;
    res.json({ ok: true });
  });
  router.get('/lastwinner', (req, res) => res.json({ winner: state.lastWinner, empty: state.emptyBody }));
  router.post('/prizes/config', (req, res) => {
    const b = req.body || {};
    if (typeof b.publicTenant === 'string' && b.publicTenant) state.publicTenant = b.publicTenant;
    res.json({ publicTenant: state.publicTenant });
  });

  router.post('/prizes', (req, res) => {
    const b = req.body || {};
    const tenant = typeof b.tenant === 'string' && b.tenant ? b.tenant : state.publicTenant;
    state.prizeAnswers.set(tenant, {
      deviceId: typeof b.deviceId === 'string' ? b.deviceId : null,
      prizes: Array.isArray(b.prizes) ? b.prizes : [],
      empty: b.empty === true,
      raw: typeof b.raw === 'string' ? b.raw : null,
    });
    res.json({ ok: true, tenant });
  });
  router.get('/prizes', (req, res) => {
    const tenants = {};
    for (const [tenant, answer] of state.prizeAnswers) tenants[tenant] = answer.prizes;
    res.json({ tenants, claims: state.claims });
  });
  router.post('/prizes/received', (req, res) => {
    const b = req.body || {};
    if (ctx.notifications) ctx.notifications.push({ type: 'Prize Received', gameId: b.gameId, game: false });
    res.json({ ok: !!ctx.notifications });
  });
  router.post('/prizes/position', (req, res) => {
    const b = req.body || {};
    state.totalSurvived = Number.isFinite(b.totalSurvived) ? b.totalSurvived : 0;
    res.json({ totalSurvived: state.totalSurvived });
  });

  const answerFor = (tenant, user) => {
    const answer = state.prizeAnswers.get(tenant);
    if (!answer || (answer.deviceId && answer.deviceId !== user.deviceId)) return null;
    return answer;
  };

  app.get(`${game}/Prize`, wrap(async (req, res) => {
    const tenant = req.get('x-tenant-id');
    if (!tenant) return title(res, 400, 'Missing x-tenant-id');
    if (!CORRELATION.test(req.get('x-correlation-id') || '') || !CORRELATION.test(req.get('x-parent-id') || '')) {
      return title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id');
    }
    const user = await ctx.identity.authenticate(req, res);
    if (!user) return title(res, 401, 'Unauthorized');
    const answer = answerFor(tenant, user);
    if (!answer) return res.status(200).end(); // a player without prizes
    if (answer.empty) return res.status(200).end();
    if (answer.raw !== null) return res.type('application/json').send(answer.raw);
    res.json({ PrizesInfo: answer.prizes });
  }));

  app.post(`${game}/Prize`, wrap(async (req, res) => {
    const tenant = req.get('x-tenant-id');
    if (!tenant) return title(res, 400, 'Missing x-tenant-id');
    const user = await ctx.identity.authenticate(req, res);
    if (!user) return title(res, 401, 'Unauthorized');
    let body;
    try {
      body = JSON.parse(req.rawBody.toString('utf8'));
    } catch {
      return title(res, 400, 'The body is not JSON');
    }
    const keys = body && typeof body === 'object' && !Array.isArray(body) ? Object.keys(body) : null;
    if (!keys || keys.length !== 2 || keys[0] !== 'claimRequestId' || keys[1] !== 'email'
        || typeof body.claimRequestId !== 'string' || !(body.email === null || typeof body.email === 'string')) {
      return title(res, 400, 'A claim is {"claimRequestId", "email"}');
    }
    state.claims.push({ tenant, body, headers: { 'x-tenant-id': tenant } });
    const answer = answerFor(tenant, user);
    const prize = answer && answer.prizes.find((p) => String(p.Id || p.id || '').toLowerCase() === body.claimRequestId);
    if (!prize) return title(res, 404, 'No such prize under this tenant');
    prize.Status = 'Pending';
    res.status(200).end();
  }));

  app.get(`${game}/Game/lastwinnerinfo`, wrap(async (req, res) => {
    const tenant = req.get('x-tenant-id');
    if (!tenant) return title(res, 400, 'Missing x-tenant-id');
    if (!CORRELATION.test(req.get('x-correlation-id') || '') || !CORRELATION.test(req.get('x-parent-id') || '')) {
      return title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id');
    }
    const user = await ctx.identity.authenticate(req, res);
    if (!user) return title(res, 401, 'Unauthorized');
    if (tenant !== state.publicTenant) return title(res, 404, 'No last winner for this tenant');
    if (state.emptyBody) return res.status(200).end();
    res.type('application/json').send(JSON.stringify(state.lastWinner));
  }));
};
