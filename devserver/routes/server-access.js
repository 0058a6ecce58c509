'use strict';
// The REST routes of the account, profile, status and configuration calls: identity-service (registration,
// search, password reset, account deletion, e-mail, password and display-name changes, the avatar upload),
// game-service (player settings, friend code, contest and player status) and supporting-service
// ("clientinfo"). Each route checks the headers its caller must send and answers 400 (missing tenant or
// correlation ids, as {"title": ...}) or 401 (no valid bearer) otherwise. Faults (401, 400, 500, an empty
// body, no answer, a hang) come from the control API's scripts, which run before any route.
//
// State lives in the identity's accounts (their claims); contests in ctx.contests, a Map of
// id -> {status, players: Map deviceId -> player status text}, which other modules may fill.

const crypto = require('node:crypto');

const CLAIM = {
  id: 'zelk.claim.profile.user.id',
  name: 'zelk.claim.profile.user.displayName',
  playerId: 'zelk.claim.profile.user.playerId',
  lives: 'zelk.claim.profile.user.goldenGameLife',
  photo: 'zelk.claim.profile.photo',
  email: 'http://schemas.xmlsoap.org/ws/2005/05/identity/claims/emailaddress',
  marketing: 'zelk.claim.profile.user.areMarketingMessagesAllowed',
  hand: 'zelk.claim.profile.user.handColor',
  referralEnds: 'zelk.claim.profile.user.friendCodeExpiresOn',
  usedReferral: 'zelk.claim.profile.user.usedReferral',
};
const HAND_COLORS = ['Yellow', 'White', 'Brown10Percent', 'Brown30Percent', 'Brown60Percent', 'Black'];
const PROFANITY = ['darn', 'heck'];
const CORRELATION = /^[0-9a-f]{32}$/;

function title(res, status, text) {
  return res.status(status).json({ title: text, status });
}

// Header checks; each answers the refusal itself and returns false.
function hasTenant(req, res) {
  if (req.get('x-tenant-id')) return true;
  title(res, 400, 'Missing x-tenant-id');
  return false;
}

function hasCorrelation(req, res) {
  if (CORRELATION.test(req.get('x-correlation-id') || '') && CORRELATION.test(req.get('x-parent-id') || '')) return true;
  title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id');
  return false;
}

function isJson(req, res) {
  if (String(req.get('content-type') || '').toLowerCase().startsWith('application/json')) return true;
  title(res, 415, 'Expected application/json');
  return false;
}

async function signedIn(ctx, req, res) {
  const user = await ctx.identity.authenticate(req, res);
  if (!user) {
    res.status(401).set('WWW-Authenticate', 'Bearer error="invalid_token"').json({ title: 'Unauthorized', status: 401 });
  }
  return user;
}

// The full signed-in set: tenant, bearer, correlation ids, JSON body.
async function signedInJson(ctx, req, res) {
  if (!hasTenant(req, res) || !hasCorrelation(req, res) || !isJson(req, res)) return null;
  return signedIn(ctx, req, res);
}

function users(ctx) {
  return [...ctx.identity.users.values()];
}

function errors(res, status, list) {
  return res.status(status).json({ Records: null, Errors: list });
}

const wrap = (fn) => (req, res, next) => Promise.resolve(fn(req, res)).catch(next);

module.exports = function register(app, ctx) {
  if (!ctx.contests) ctx.contests = new Map();
  const photos = new Map(); // user id -> { bytes, contentType }
  const id = '/identity-service/api';
  const game = '/game-service/api';

  // ---- identity-service ----

  app.post(`${id}/User/register`, (req, res) => {
    if (!hasTenant(req, res) || !hasCorrelation(req, res) || !isJson(req, res)) return;
    const b = req.body || {};
    const deviceId = typeof b.deviceId === 'string' ? b.deviceId : '';
    const displayName = typeof b.displayName === 'string' ? b.displayName.trim() : '';
    if (!deviceId) return errors(res, 400, ["'Device Id' must not be empty."]);
    if (!displayName) return errors(res, 400, ["'Display Name' must not be empty."]);
    if (PROFANITY.some((w) => displayName.toLowerCase().includes(w))) {
      return errors(res, 400, ['Display name contains profanity']);
    }
    if (ctx.identity.users.has(deviceId)) return errors(res, 400, ['Device already registered']);
    if (users(ctx).some((u) => u.claims[CLAIM.name] === displayName)) return errors(res, 400, ['Display name already taken']);
    const hand = HAND_COLORS.includes(b.handColor) ? b.handColor : 'Yellow';
    const user = ctx.identity.register(deviceId, {
      [CLAIM.name]: displayName,
      [CLAIM.hand]: hand,
      [CLAIM.marketing]: String(b.areMarketingMessagesAllowed).toLowerCase() === 'true' ? 'true' : 'false',
      [CLAIM.photo]: typeof b.defaultImage === 'string' && b.defaultImage ? b.defaultImage : 'DefaultImage1',
    });
    if (typeof b.password === 'string') user.password = b.password;
    res.json({ Records: user.claims[CLAIM.id], Errors: [] });
  });

  app.get(`${id}/User/register/search`, (req, res) => {
    if (!hasTenant(req, res) || !hasCorrelation(req, res)) return;
    const { deviceId, email } = req.query;
    let found = false;
    if (typeof deviceId === 'string') {
      found = ctx.identity.users.has(deviceId) || users(ctx).some((u) => u.claims[CLAIM.name] === deviceId);
    } else if (typeof email === 'string') {
      found = users(ctx).some((u) => String(u.claims[CLAIM.email]).toLowerCase() === email.toLowerCase());
    } else {
      return title(res, 400, 'Expected deviceId or email');
    }
    res.json({ records: { isAlreadyExisting: found } });
  });

  app.put(`${id}/User/reset-password`, (req, res) => {
    if (!hasTenant(req, res) || !isJson(req, res)) return;
    const email = String((req.body || {}).email || '').toLowerCase();
    if (!email || !users(ctx).some((u) => String(u.claims[CLAIM.email]).toLowerCase() === email)) {
      return title(res, 400, 'User not found');
    }
    res.json({});
  });

  app.delete(`${id}/User`, wrap(async (req, res) => {
    if (!hasTenant(req, res)) return;
    const user = await signedIn(ctx, req, res);
    if (!user) return;
    ctx.identity.users.delete(user.deviceId);
    for (const [token, saved] of ctx.identity.accessTokens) if (saved.user === user) ctx.identity.accessTokens.delete(token);
    for (const [token, saved] of ctx.identity.refreshTokens) if (saved.user === user) ctx.identity.refreshTokens.delete(token);
    res.status(204).end();
  }));

  app.put(`${id}/user/email`, wrap(async (req, res) => {
    const user = await signedInJson(ctx, req, res);
    if (!user) return;
    const email = String((req.body || {}).email || '');
    if (!/^[^@\s]+@[^@\s]+\.[^@\s]+$/.test(email)) return errors(res, 400, ['Invalid email']);
    if (users(ctx).some((u) => u !== user && String(u.claims[CLAIM.email] || '').toLowerCase() === email.toLowerCase())) {
      return errors(res, 400, ['Email already taken']);
    }
    user.claims[CLAIM.email] = email;
    res.json({});
  }));

  app.put(`${id}/user/password`, wrap(async (req, res) => {
    const user = await signedInJson(ctx, req, res);
    if (!user) return;
    const b = req.body || {};
    if (b.playerId !== user.claims[CLAIM.playerId]) return errors(res, 400, ['Unknown player']);
    if (b.currentPassword !== (user.password || '')) return errors(res, 400, ['Incorrect password']);
    if (!b.newPassword || b.newPassword !== b.repeatPassword) return errors(res, 400, ['Passwords do not match']);
    user.password = b.newPassword;
    res.json({});
  }));

  app.put(`${id}/user/displayName`, wrap(async (req, res) => {
    const user = await signedInJson(ctx, req, res);
    if (!user) return;
    const name = String((req.body || {}).displayName || '').trim();
    if (!name) return errors(res, 400, ["'Display Name' must not be empty."]);
    if (PROFANITY.some((w) => name.toLowerCase().includes(w))) return errors(res, 400, ['Display name contains profanity']);
    if (users(ctx).some((u) => u !== user && u.claims[CLAIM.name] === name)) return errors(res, 400, ['Display name already taken']);
    user.claims[CLAIM.name] = name;
    res.json({});
  }));

  // The avatar upload: bearer and tenant only, a multipart form with one part "file".
  app.put(`${id}/User/register/:userId/profile-image`, wrap(async (req, res) => {
    if (!hasTenant(req, res)) return;
    const user = await signedIn(ctx, req, res);
    if (!user) return;
    if (req.params.userId !== user.claims[CLAIM.id]) return title(res, 403, 'Forbidden');
    const file = (req.multipart || []).find((p) => p.name === 'file');
    if (!file || file.data.length === 0) return title(res, 400, 'Missing file');
    photos.set(user.claims[CLAIM.id], { bytes: Buffer.from(file.data), contentType: 'image/jpeg' });
    user.claims[CLAIM.photo] = `${req.protocol}://${req.get('host')}${id}/User/${user.claims[CLAIM.id]}/profile-image`;
    res.json({ Records: user.claims[CLAIM.photo], Errors: [] });
  }));

  app.get(`${id}/User/:userId/profile-image`, (req, res) => {
    const photo = photos.get(req.params.userId);
    if (!photo) return title(res, 404, 'Not Found');
    res.type(photo.contentType).send(photo.bytes);
  });

  // ---- game-service ----

  app.put(`${game}/Player/settings`, wrap(async (req, res) => {
    const user = await signedInJson(ctx, req, res);
    if (!user) return;
    const b = req.body || {};
    if (!HAND_COLORS.includes(b.handColor)) return title(res, 400, 'Invalid hand color');
    if (b.allowMarketingPermissions !== 'True' && b.allowMarketingPermissions !== 'False') {
      return title(res, 400, 'Invalid marketing permission');
    }
    user.claims[CLAIM.hand] = b.handColor;
    user.claims[CLAIM.marketing] = b.allowMarketingPermissions === 'True' ? 'true' : 'false';
    res.json({});
  }));

  // A friend code is another player's display name; an accepted one gives a golden life and locks the entry
  // until the expiry (24 h, or the seconds set by control).
  app.put(`${game}/Player/friend-code`, wrap(async (req, res) => {
    const user = await signedInJson(ctx, req, res);
    if (!user) return;
    const code = String((req.body || {}).friendCode || '');
    const ends = Date.parse(String(user.claims[CLAIM.referralEnds]));
    if (String(user.claims[CLAIM.usedReferral]).toLowerCase() === 'true' && ends > Date.now()) {
      return title(res, 400, 'Friend code already used');
    }
    if (code === user.claims[CLAIM.name]) return title(res, 400, 'Cannot use your own friend code');
    const friend = users(ctx).find((u) => u !== user && u.claims[CLAIM.name] === code);
    if (!friend) return title(res, 400, 'The player does not exist');
    user.claims[CLAIM.usedReferral] = 'true';
    user.claims[CLAIM.referralEnds] = new Date(Date.now() + ctx.friendCodeSeconds * 1000).toISOString();
    user.claims[CLAIM.lives] = String((parseInt(String(user.claims[CLAIM.lives]).replace(/,/g, ''), 10) || 0) + 1);
    res.json({});
  }));

  const contestStatus = (suffix, answer) => app.get(`${game}/game/:gameId/${suffix}`, wrap(async (req, res) => {
    if (!hasTenant(req, res) || !hasCorrelation(req, res)) return;
    const user = await signedIn(ctx, req, res);
    if (!user) return;
    const contest = ctx.contests.get(req.params.gameId.toLowerCase());
    if (!contest) return title(res, 404, 'Game not found');
    res.json(answer(contest, user));
  }));
  contestStatus('status', (contest) => ({ Records: { Status: contest.status || 'N/A' } }));
  contestStatus('statusforplayer', (contest, user) => {
    const status = contest.players && contest.players.get(user.deviceId);
    return status ? { Records: { PlayerStatus: status } } : {};
  });

  // Control: how long an accepted friend code locks the entry ({seconds}), and an account's password
  // ({displayName, password}); a reset brings 24 h back.
  ctx.friendCodeSeconds = 24 * 3600;
  if (ctx.controlRouter) {
    ctx.controlRouter.post('/friend-code', (req, res) => {
      const seconds = Number((req.body || {}).seconds);
      if (!Number.isFinite(seconds)) return title(res, 400, 'Expected seconds');
      ctx.friendCodeSeconds = seconds;
      res.json({ seconds });
    });
    ctx.controlRouter.post('/account/password', (req, res) => {
      const b = req.body || {};
      const user = users(ctx).find((u) => u.claims[CLAIM.name] === b.displayName);
      if (!user || typeof b.password !== 'string') return title(res, 404, 'No such account');
      user.password = b.password;
      res.json({});
    });
    ctx.control.onReset(() => { ctx.friendCodeSeconds = 24 * 3600; });
  }

  // ---- supporting-service ----

  const defaultClientInfo = () => ({
    AndroidMinimumAllowedClientVersion: '1.0.0',
    IosMinimumAllowedClientVersion: '1.0.0',
    IsInMaintenanceMode: false,
    Id: crypto.randomUUID(),
  });
  ctx.clientInfo = ctx.clientInfo || defaultClientInfo();
  // Control: maintenance and the minimum versions ({maintenance, minimumVersion} or the record's own member
  // names); a reset brings the defaults back.
  if (ctx.controlRouter) {
    ctx.controlRouter.post('/clientinfo', (req, res) => {
      const body = req.body || {};
      if (typeof body.maintenance === 'boolean') ctx.clientInfo.IsInMaintenanceMode = body.maintenance;
      if (typeof body.minimumVersion === 'string') {
        ctx.clientInfo.IosMinimumAllowedClientVersion = body.minimumVersion;
        ctx.clientInfo.AndroidMinimumAllowedClientVersion = body.minimumVersion;
      }
      for (const key of ['IsInMaintenanceMode', 'IosMinimumAllowedClientVersion', 'AndroidMinimumAllowedClientVersion']) {
        if (body[key] !== undefined) ctx.clientInfo[key] = body[key];
      }
      res.json(ctx.clientInfo);
    });
    ctx.control.onReset(() => { ctx.clientInfo = defaultClientInfo(); });
  }
  app.get('/supporting-service/api/clientinfo', (req, res) => {
    if (!hasTenant(req, res) || !hasCorrelation(req, res)) return;
    res.json({ Records: ctx.clientInfo });
  });
};
