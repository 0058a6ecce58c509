'use strict';
// The leaderboard service: the weekly walls ("Leaderboard/<id>/<week>", "Leaderboard/my/<id>/<week>/position")
// and the clubs (lower-case "leaderboard/..."). Wall pages answer only under the public tenant (the one the
// prize routes count as public); club calls take the tenant sent. Every call needs a valid bearer; all but the
// own-row position need the correlation ids.
//
// Each account gets its walls at its first call: a global wall of 320 rows for this week and each of the three
// weeks before, the player inside (rank 37 this week), with rank 1, ties, Unicode, long and rich-text names, the
// player's display name, and built-in, served, empty, missing (404) and oversized (over 100,000 bytes) avatars;
// a club it owns (12 members), a club it is in with 1,000 members, one it is in whose week is empty, and the
// "Global" entry among its subscriptions.
//
// Controls (under /_control):
//   POST /leaderboards/week: a new week begins (every wall's weeks move back by one; this week starts empty
//        but for the player).
//   POST /leaderboards/victories {deviceId?, add}: victories added to the player's this-week row (every account
//        when no device is named).
//   POST /leaderboards/clubs {deviceId?, name?, members?, owner?, count?}: clubs added for an account (the
//        newest account when none is named); answers the clubs made.
//   GET /leaderboards/state: accounts, clubs and weeks.

const crypto = require('node:crypto');
const express = require('express');
const png = require('../lib/png');

const CORRELATION = /^[0-9a-f]{32}$/;
const WEEKS = ['this-week', 'previous-week'];
const GLOBAL_ROWS = 320;
const NAME_CLAIM = 'zelk.claim.profile.user.displayName';
const PLAYER_CLAIM = 'zelk.claim.profile.user.playerId';
const PHOTO_CLAIM = 'zelk.claim.profile.photo';
const SUBSCRIPTION_LIMIT = 10;

function title(res, status, text) {
  return res.status(status).json({ title: text, status });
}
const wrap = (fn) => (req, res, next) => Promise.resolve(fn(req, res)).catch(next);
const lower = (s) => String(s || '').toLowerCase();

// The end of the running week: next Sunday 23:59:59 UTC, written without a zone as the service does.
function weekEnd(weeksAhead = 0) {
  const now = new Date();
  const day = now.getUTCDay(); // 0 Sunday
  const end = new Date(Date.UTC(now.getUTCFullYear(), now.getUTCMonth(), now.getUTCDate() + ((7 - day) % 7) + 7 * weeksAhead, 23, 59, 59));
  return end.toISOString().replace(/\.\d+Z$/, '');
}

const UNICODE_NAMES = ['Zoë Ångström', 'Łukasz Żółć', '山田 太郎', 'Σοφία', 'Ольга', 'محمد', '🦊 Fox'];

module.exports = function register(app, ctx) {
  const base = '/leaderboard-service/api';
  // The service tells "Leaderboard/" (walls) from "leaderboard/" (clubs) by case.
  const routes = express.Router({ caseSensitive: true });
  app.use(routes);
  const state = {};
  const reset = () => {
    state.accounts = new Map(); // deviceId -> { deviceId, playerId, global: [weeks of rows] }
    state.clubs = new Map(); // id -> { id, name, pin, type, createdById, members: Map id -> member, weeks }
    state.nextPin = 100001;
    state.weekShift = 0;
  };
  reset();
  ctx.control.onReset(reset);
  ctx.leaderboards = state;

  const avatarBase = () => `${ctx.publicBase}/leaderboard-service/avatars`;
  function avatarFor(i) {
    switch (i % 6) {
      case 0: return `DefaultImage${(i % 4) + 1}`;
      case 1: return `${avatarBase()}/${i}.png`;
      case 2: return '';
      case 3: return `${avatarBase()}/missing-${i}.png`;
      case 4: return `${avatarBase()}/big-${i}.png`;
      default: return null;
    }
  }

  function randomPlayer(i, name) {
    return { id: crypto.randomUUID().toUpperCase(), name, photo: avatarFor(i) };
  }

  function nameFor(i) {
    if (i % 11 === 3) return UNICODE_NAMES[i % UNICODE_NAMES.length];
    if (i % 17 === 5) return `A very long display name indeed number ${i}`;
    if (i % 23 === 7) return `<color=red>Tagged</color> <b>${i}</b>`;
    return `Player ${i}`;
  }

  // Rows sorted by victories, ties sharing a rank.
  function ranked(entries) {
    const sorted = [...entries].sort((a, b) => b.victories - a.victories);
    let rank = 0;
    let last = null;
    sorted.forEach((e, i) => {
      if (e.victories !== last) rank = i + 1;
      last = e.victories;
      e.rank = rank;
    });
    return sorted;
  }

  function seedGlobalWeek(self, offset) {
    const rows = [];
    for (let i = 0; i < GLOBAL_ROWS - 1; i++) {
      // Ties every few rows; the player sits at rank 37 of this week.
      const victories = 1000 - i * 3 - (i % 4 === 1 ? -3 : 0) - offset;
      rows.push({ ...randomPlayer(i, nameFor(i)), victories: Math.max(victories, 1) });
    }
    rows.splice(36, 0, { id: self.playerId, name: self.name, photo: self.photo, victories: 0, self: true });
    rows[36].victories = rows[35].victories - 1;
    return { rows, prize: offset === 0 ? 'A £500 voucher' : `A prize of week -${offset}`, end: weekEnd(-offset) };
  }

  function makeClub({ name, owner, members, emptyWeek }) {
    const id = crypto.randomUUID();
    const club = {
      id,
      name,
      pin: String(state.nextPin++),
      type: 'Custom',
      createdById: owner,
      members: new Map(),
      emptyWeek: !!emptyWeek,
      extraVictories: new Map(),
    };
    for (let i = 0; i < members; i++) {
      const p = randomPlayer(i, nameFor(i));
      club.members.set(lower(p.id), { ...p, victories: [members - i, (members - i) * 2] });
    }
    state.clubs.set(id, club);
    return club;
  }

  function account(user) {
    let self = state.accounts.get(user.deviceId);
    if (self) {
      self.name = user.claims[NAME_CLAIM];
      self.photo = user.claims[PHOTO_CLAIM] || '';
      return self;
    }
    self = {
      deviceId: user.deviceId,
      playerId: lower(user.claims[PLAYER_CLAIM]),
      name: user.claims[NAME_CLAIM],
      photo: user.claims[PHOTO_CLAIM] || '',
      subscriptions: [],
      extra: 0,
    };
    self.global = [0, 1, 2, 3].map((o) => seedGlobalWeek(self, o));
    state.accounts.set(user.deviceId, self);
    const own = makeClub({ name: 'Office Legends', owner: self.playerId, members: 11 });
    const big = makeClub({ name: 'The Thousand', owner: crypto.randomUUID(), members: 999 });
    const quiet = makeClub({ name: 'Quiet Club', owner: crypto.randomUUID(), members: 4, emptyWeek: true });
    for (const club of [own, big, quiet]) join(self, club);
    self.subscriptions.splice(1, 0, { global: true });
    return self;
  }

  function join(self, club) {
    club.members.set(self.playerId, { id: self.playerId, self: true, victories: [0, 0] });
    self.subscriptions.push({ clubId: club.id });
  }

  function clubRows(club, weekIndex) {
    if (club.emptyWeek && weekIndex === 0) return [];
    const entries = [];
    for (const m of club.members.values()) {
      let name = m.name;
      let photo = m.photo;
      let victories = m.victories[weekIndex] || 0;
      if (m.self) {
        const self = [...state.accounts.values()].find((a) => a.playerId === m.id);
        name = self ? self.name : 'Player';
        photo = self ? self.photo : '';
        victories = (weekIndex === 0 ? (self?.extra || 0) : 0) + Math.floor(club.members.size / 2);
      }
      entries.push({ id: m.id, name, photo, victories });
    }
    return ranked(entries);
  }

  function globalRows(self, weekIndex) {
    const week = self.global[weekIndex];
    const rows = week.rows.map((r) => (r.self ? { ...r, name: self.name, photo: self.photo, victories: r.victories + (weekIndex === 0 ? self.extra : 0) } : r));
    return ranked(rows.map((r) => ({ ...r })));
  }

  function player(r) {
    const out = { UserName: r.name, TotalVictories: r.victories, Rank: r.rank, FirstName: null, LastName: null, ProfilePhoto: r.photo, Id: r.id };
    return out;
  }

  function checkCommon(req, res, { correlation = true } = {}) {
    const tenant = req.get('x-tenant-id');
    if (!tenant) return title(res, 400, 'Missing x-tenant-id'), null;
    if (correlation && (!CORRELATION.test(req.get('x-correlation-id') || '') || !CORRELATION.test(req.get('x-parent-id') || ''))) {
      return title(res, 400, 'Missing or malformed x-correlation-id / x-parent-id'), null;
    }
    return tenant;
  }

  async function signedIn(req, res) {
    const user = await ctx.identity.authenticate(req, res);
    if (!user) {
      title(res, 401, 'Unauthorized');
      return null;
    }
    return account(user);
  }

  const publicTenant = () => (ctx.prizes && ctx.prizes.publicTenant) || 'korvane';

  routes.get('/leaderboard-service/avatars/:file', (req, res) => {
    const file = req.params.file;
    if (file.startsWith('missing')) return res.status(404).end();
    const n = parseInt(file.replace(/\D/g, ''), 10) || 1;
    const size = file.startsWith('big') ? 260 : 64;
    const body = file.startsWith('big') ? png.pattern(size, size, n) : png.encode(size, size, [(n * 53) % 256, (n * 97) % 256, 200]);
    res.type('image/png').send(body);
  });

  routes.get(`${base}/Leaderboard/my/:id/:week/position`, wrap(async (req, res) => {
    if (!checkCommon(req, res, { correlation: false })) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const weekIndex = WEEKS.indexOf(req.params.week);
    if (weekIndex < 0) return title(res, 404, 'Unknown week');
    const rows = lower(req.params.id) === 'global' ? globalRows(self, weekIndex) : state.clubs.has(req.params.id) ? clubRows(state.clubs.get(req.params.id), weekIndex) : null;
    if (!rows) return title(res, 404, 'Leaderboard not found');
    const own = rows.find((r) => r.id === self.playerId);
    const answer = { Records: { TotalVictories: own ? own.victories : 0, Rank: own ? own.rank : 0 } };
    // The won-prize check asks the same address for last week's survived count: one answer serves both.
    if (lower(req.params.id) === 'global' && req.params.week === 'previous-week') {
      answer.SurvivedInfo = { TotalSurvived: (ctx.prizes && ctx.prizes.totalSurvived) || 0 };
    }
    res.json(answer);
  }));

  routes.get(`${base}/Leaderboard/:id/:week`, wrap(async (req, res) => {
    const tenant = checkCommon(req, res);
    if (!tenant) return;
    const self = await signedIn(req, res);
    if (!self) return;
    if (tenant !== publicTenant()) return title(res, 404, 'Walls are read under the public tenant');
    const weekIndex = WEEKS.indexOf(req.params.week);
    if (weekIndex < 0) return title(res, 404, 'Unknown week');
    const page = Math.max(parseInt(req.query.page, 10) || 1, 1);
    const pageSize = Math.max(parseInt(req.query.pageSize, 10) || 50, 1);
    let rows;
    let prize = null;
    let expired = null;
    if (req.params.id === 'global') {
      rows = globalRows(self, weekIndex);
      prize = self.global[weekIndex].prize;
      expired = self.global[weekIndex].end;
    } else {
      const club = state.clubs.get(req.params.id);
      if (!club) return title(res, 404, 'Leaderboard not found');
      rows = clubRows(club, weekIndex);
    }
    const slice = rows.slice((page - 1) * pageSize, page * pageSize);
    res.json({
      Records: {
        Players: slice.map(player),
        PaginationInfo: { Page: page, PageSize: pageSize, Total: rows.length },
        Prize: prize,
        ExpiredAt: expired,
        TotalVictories: 0,
        Rank: 0,
      },
    });
  }));

  function clubEntry(club) {
    return { Name: club.name, Type: club.type, Pin: club.pin, CreatedById: club.createdById, Id: club.id };
  }

  routes.get(`${base}/leaderboard/my/subscriptions`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const page = Math.max(parseInt(req.query.page, 10) || 1, 1);
    const pageSize = Math.max(parseInt(req.query.pageSize, 10) || 10, 1);
    const all = self.subscriptions
      .map((s) => (s.global ? { Name: 'Weekly wall', Type: 'Global', Pin: null, CreatedById: null, Id: '00000000-0000-0000-0000-000000000001' } : state.clubs.has(s.clubId) ? clubEntry(state.clubs.get(s.clubId)) : null))
      .filter(Boolean);
    res.json({ Records: { Leaderboards: all.slice((page - 1) * pageSize, page * pageSize) } });
  }));

  function clubCount(self) {
    return self.subscriptions.filter((s) => s.clubId && state.clubs.has(s.clubId)).length;
  }

  routes.post(`${base}/leaderboard/subscribe`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const b = req.body || {};
    if (lower(b.playerId) !== self.playerId) return title(res, 400, 'Bad Request');
    const club = [...state.clubs.values()].find((c) => c.pin === String(b.pin || ''));
    if (!club) return res.status(400).json({ title: 'Bad Request', status: 400, detail: `The PIN ${JSON.stringify(String(b.pin || ''))} is not valid` });
    if (!self.subscriptions.some((s) => s.clubId === club.id)) join(self, club);
    res.status(200).end();
  }));

  routes.post(`${base}/leaderboard`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const b = req.body || {};
    if (lower(b.playerId) !== self.playerId) return title(res, 400, 'Bad Request');
    const name = String(b.name || '');
    if (!name) return title(res, 400, 'Bad Request');
    if (clubCount(self) >= SUBSCRIPTION_LIMIT) return res.status(400).json({ title: 'Player is not eligible to create leaderboard', status: 400 });
    if ([...state.clubs.values()].some((c) => c.name.toLowerCase() === name.toLowerCase())) {
      return res.status(400).json({ title: `Leaderboard with name ${name} already exits`, status: 400 });
    }
    const club = makeClub({ name, owner: self.playerId, members: 0 });
    join(self, club);
    res.json({ Records: clubEntry(club) });
  }));

  routes.delete(`${base}/leaderboard/unsubscribe`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const id = String((req.body || {}).leaderboardId || '');
    const club = state.clubs.get(id);
    if (!club) return title(res, 404, 'Leaderboard not found');
    self.subscriptions = self.subscriptions.filter((s) => s.clubId !== id);
    club.members.delete(self.playerId);
    res.status(200).end();
  }));

  routes.delete(`${base}/leaderboard/my/leaderboards/:lbId/members/:playerId`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const club = state.clubs.get(req.params.lbId);
    if (!club) return title(res, 404, 'Leaderboard not found');
    if (club.createdById !== self.playerId) return title(res, 403, 'Forbidden');
    if (!club.members.delete(lower(req.params.playerId))) return title(res, 404, 'Member not found');
    res.status(200).end();
  }));

  routes.delete(`${base}/leaderboard/:id`, wrap(async (req, res) => {
    if (!checkCommon(req, res)) return;
    const self = await signedIn(req, res);
    if (!self) return;
    const club = state.clubs.get(req.params.id);
    if (!club) return title(res, 404, 'Leaderboard not found');
    if (club.createdById !== self.playerId) return title(res, 403, 'Forbidden');
    state.clubs.delete(club.id);
    for (const a of state.accounts.values()) a.subscriptions = a.subscriptions.filter((s) => s.clubId !== club.id);
    res.status(200).end();
  }));

  const router = ctx.controlRouter;
  router.post('/leaderboards/week', (req, res) => {
    for (const self of state.accounts.values()) {
      self.global.unshift(seedGlobalWeek(self, 0));
      self.global.pop();
      self.global[0].rows = self.global[0].rows.filter((r) => r.self);
      self.extra = 0;
    }
    for (const club of state.clubs.values()) {
      for (const m of club.members.values()) m.victories = [0, m.victories[0] || 0];
    }
    state.weekShift++;
    res.json({ weekShift: state.weekShift });
  });
  router.post('/leaderboards/victories', (req, res) => {
    const b = req.body || {};
    const add = parseInt(b.add, 10) || 1;
    for (const self of state.accounts.values()) {
      if (!b.deviceId || b.deviceId === self.deviceId) self.extra += add;
    }
    res.json({ ok: true });
  });
  router.post('/leaderboards/clubs', (req, res) => {
    const b = req.body || {};
    const accounts = [...state.accounts.values()];
    const self = b.deviceId ? state.accounts.get(b.deviceId) : accounts[accounts.length - 1];
    if (!self) return res.status(404).json({ error: 'no such account (it is seeded at its first call)' });
    const made = [];
    for (let i = 0; i < (parseInt(b.count, 10) || 1); i++) {
      const club = makeClub({
        name: b.count > 1 ? `${b.name || 'Club'} ${i + 1}` : b.name || `Club ${state.clubs.size + 1}`,
        owner: b.owner ? self.playerId : crypto.randomUUID(),
        members: parseInt(b.members, 10) || 3,
      });
      join(self, club);
      made.push(clubEntry(club));
    }
    res.json({ clubs: made });
  });
  router.get('/leaderboards/state', (req, res) => {
    res.json({
      weekShift: state.weekShift,
      accounts: [...state.accounts.values()].map((a) => ({ deviceId: a.deviceId, playerId: a.playerId, subscriptions: a.subscriptions, extra: a.extra })),
      clubs: [...state.clubs.values()].map((c) => ({ ...clubEntry(c), members: [...c.members.values()].map((m) => ({ id: m.id, name: m.name })) })),
    });
  });
};
