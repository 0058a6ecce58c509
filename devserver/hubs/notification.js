'use strict';
// The notification hub (service and hub "notification"): the server invokes "OnNotificationReceived" with one
// argument {"notificationBody": {lobbyId, gameId, game, type, message, id}}; type is "Lobby opened", "Game
// starting", "Game started" or "Prize Received". The game hub's contests send "Game started" when they start.
// Negotiation needs the player's access token, as on the game hub.
//
// Control (JSON, under /_control/notification):
//   POST /notification/push {type, gameId?, lobbyId?, message?, game? (a contest record, or false for none),
//        deviceId? (only that player's connections), arguments? (sent as they are, for malformed payloads)}
//   -> {connections}: how many connections it reached

const crypto = require('node:crypto');
const { contestRecord: fullRecord } = require('../lib/contest-record');

module.exports = function register(hubs, ctx) {
  const hub = hubs.define({
    service: 'notification',
    hub: 'notification',
    authorize: (req) => (ctx.hubAuth ? ctx.hubAuth.authorize(req) : true),
    // As on the game hub: every 4 s, under the client's 12-second slow-connection check.
    keepAliveMs: 4000,
  });

  function contestRecord(gameId) {
    const contest = ctx.contests && ctx.contests.get(String(gameId || '').toLowerCase());
    // A known contest goes out whole, so a client that replaces its held contest keeps prizes and pictures.
    if (contest) return fullRecord(ctx, contest);
    return {
      id: gameId,
      tenantId: 'korvane',
      lobbyInfo: { id: contest ? contest.lobbyId : crypto.randomUUID(), durationInSeconds: 600, maxPlayers: 100 },
      date: contest && contest.startAt ? contest.startAt : new Date(Date.now() + 60000).toISOString(),
      gameStatus: contest ? contest.status : 'Lobby opened',
    };
  }

  // Sends one notification to every open connection (or to one player's); answers how many it reached.
  function push({ type, gameId, lobbyId, message, game, deviceId, arguments: raw }) {
    let args = raw;
    if (!args) {
      const body = {
        lobbyId: lobbyId || null,
        gameId: gameId || null,
        type,
        message: message === undefined ? '' : message,
        id: crypto.randomUUID(),
      };
      if (game !== false) body.game = game || contestRecord(gameId);
      args = [{ notificationBody: body }];
    }
    const targets = hub.openConnections().filter((c) => !deviceId || (c.user && c.user.deviceId === deviceId));
    for (const c of targets) c.send('OnNotificationReceived', ...args);
    return targets.length;
  }
  ctx.notifications = { push };

  if (ctx.controlRouter) {
    ctx.controlRouter.post('/notification/push', (req, res) => {
      const wanted = req.body || {};
      if (!wanted.type && !wanted.arguments) return res.status(400).json({ error: 'type or arguments is required' });
      res.json({ connections: push(wanted) });
    });
  }
};
