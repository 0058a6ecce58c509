'use strict';
// The game service's prize routes: "Game/lastwinnerinfo", the winner of the last public contest, answered only
// under the public tenant to a signed-in player with correlation ids. Its controls (under /_control):
//   POST /lastwinner {winner: {id, username, photo, prize} | null, empty?: true}: what the route answers next
//        (null: the JSON literal null; empty: a 200 with an empty body); GET /lastwinner shows it.
//   POST /prizes/config {publicTenant}: the tenant the route counts as public ("korvane" unless told).
// A reset brings back the default winner and the public tenant "korvane".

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
