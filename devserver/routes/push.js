'use strict';
// The push-notification service under /push-service/api/apps/:appId (the device library's side of it):
//   POST devices                         bearer = the device's push token -> {pushUserId} (the same id again
//                                        for a token already registered)
//   PUT  devices/:pushUserId             {tags?, externalUserId?, subscribed?}: tags are merged (a null value
//                                        removes one), externalUserId null removes it -> the device
//   GET  devices/:pushUserId/notifications -> the pending [{id, title, body, data, url}], each handed out once
// An unknown app answers 404; a missing or wrong bearer 401. Faults come from the control API's scripts.
// Control: POST /_control/push/send {userId | externalUserId | pushUserId, title, body, data?, url?} queues the
// notification for every subscribed device that matches (userId is the "userId" tag) -> {devices};
// GET /_control/push/devices lists the devices (the token only as its SHA-256 hash).

const crypto = require('node:crypto');

const APP_ID = 'c8e2f6a4-3b9d-4f1e-a7c5-6d2b8e4f0a93';

module.exports = function register(app, ctx) {
  let devices = new Map(); // pushUserId -> {pushUserId, tokenHash, tags, externalUserId, subscribed, pending}
  let nextNotification = 1;
  const hash = (token) => crypto.createHash('sha256').update(token).digest('hex');
  ctx.control.onReset(() => { devices = new Map(); nextNotification = 1; });

  const bearer = (req) => {
    const header = req.get('authorization') || '';
    const match = /^Bearer (\S+)$/.exec(header);
    return match ? match[1] : null;
  };
  const knownApp = (req, res) => {
    if (req.params.appId === APP_ID) return true;
    res.status(404).json({ title: 'Unknown app', status: 404 });
    return false;
  };
  // The device of the path, when the bearer is its token.
  const ownDevice = (req, res) => {
    if (!knownApp(req, res)) return null;
    const token = bearer(req);
    const device = devices.get(req.params.pushUserId);
    if (!token || !device || device.tokenHash !== hash(token)) {
      res.status(401).json({ title: 'Unauthorized', status: 401 });
      return null;
    }
    return device;
  };
  const view = (d) => ({
    pushUserId: d.pushUserId,
    tokenHash: d.tokenHash,
    tags: d.tags,
    externalUserId: d.externalUserId,
    subscribed: d.subscribed,
    pending: d.pending.length,
  });
  const json = (req) => {
    try {
      const text = req.rawBody ? req.rawBody.toString('utf8') : '';
      return text ? JSON.parse(text) : {};
    } catch {
      return undefined;
    }
  };

  const base = '/push-service/api/apps/:appId';
  app.post(`${base}/devices`, (req, res) => {
    if (!knownApp(req, res)) return;
    const token = bearer(req);
    if (!token || token.length < 32) return res.status(401).json({ title: 'Unauthorized', status: 401 });
    const tokenHash = hash(token);
    let device = [...devices.values()].find((d) => d.tokenHash === tokenHash);
    if (!device) {
      device = { pushUserId: crypto.randomUUID(), tokenHash, tags: {}, externalUserId: null, subscribed: false, pending: [] };
      devices.set(device.pushUserId, device);
      ctx.log(`push device registered ${device.pushUserId}`);
    }
    res.json({ pushUserId: device.pushUserId });
  });

  app.put(`${base}/devices/:pushUserId`, (req, res) => {
    const device = ownDevice(req, res);
    if (!device) return;
    const body = json(req);
    if (!body || typeof body !== 'object' || Array.isArray(body)) {
      return res.status(400).json({ title: 'Body must be a JSON object', status: 400 });
    }
    if (body.tags && typeof body.tags === 'object') {
      for (const [key, value] of Object.entries(body.tags)) {
        if (value === null || value === '') delete device.tags[key];
        else device.tags[key] = String(value);
      }
    }
    if ('externalUserId' in body) device.externalUserId = body.externalUserId ? String(body.externalUserId) : null;
    if (typeof body.subscribed === 'boolean') device.subscribed = body.subscribed;
    res.json(view(device));
  });

  app.get(`${base}/devices/:pushUserId/notifications`, (req, res) => {
    const device = ownDevice(req, res);
    if (!device) return;
    const pending = device.pending;
    device.pending = [];
    res.json(pending);
  });

  if (ctx.controlRouter) {
    ctx.controlRouter.post('/push/send', (req, res) => {
      const body = json(req) || {};
      const matches = [...devices.values()].filter((d) => d.subscribed && (
        (body.pushUserId && d.pushUserId === body.pushUserId) ||
        (body.externalUserId && d.externalUserId === body.externalUserId) ||
        (body.userId && d.tags.userId === body.userId)));
      for (const d of matches) {
        d.pending.push({
          id: String(nextNotification++),
          title: String(body.title || ''),
          body: String(body.body || ''),
          data: body.data === undefined ? null : body.data,
          url: body.url === undefined ? null : String(body.url),
        });
      }
      res.json({ devices: matches.length });
    });
    ctx.controlRouter.get('/push/devices', (req, res) => res.json([...devices.values()].map(view)));
  }
};
