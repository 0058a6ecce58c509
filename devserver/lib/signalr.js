'use strict';
// SignalR server plumbing for the hubs in hubs/*.js: negotiation (v1 connectionToken, v0 connectionId, or a
// scripted redirect / error reply), the WebSocket transport over `ws`, the JSON handshake, and every hub
// message parsed and written by @microsoft/signalr's JsonHubProtocol: invocations with completions, server
// invocations, pings, Close with error and allowReconnect. Tests script faults through /_control/hub/...

const crypto = require('node:crypto');
const express = require('express');
const { WebSocketServer } = require('ws');
const { JsonHubProtocol, MessageType, NullLogger } = require('@microsoft/signalr');

const RS = '\x1e';
const MAX_BUFFER = 1024 * 1024;
const protocol = new JsonHubProtocol();

// Thrown by a hub method to answer the invocation with this error text verbatim (other exceptions give the
// generic text a production server sends).
class HubError extends Error {}

function randomId() {
  return crypto.randomBytes(16).toString('base64url');
}

function write(message) {
  return protocol.writeMessage(message);
}

class HubConnection {
  constructor(hub, { connectionId, connectionToken, query, headers, user }) {
    this.hub = hub;
    this.id = connectionId;
    this.token = connectionToken;
    this.query = query;
    this.headers = headers;
    this.user = user || null;
    this.ws = null;
    this.handshakeDone = false;
    this.open = false;
    this.buffer = '';
    this.lastReceived = Date.now();
    this.timers = [];
    this.sent = 0;
  }

  info() {
    return {
      connectionId: this.id,
      connectionToken: this.token,
      open: this.open,
      handshakeDone: this.handshakeDone,
      query: this.query,
      tenant: this.query ? this.query.tenant : undefined,
      headers: this.headers,
      sent: this.sent,
    };
  }

  // A server invocation of a client method.
  send(target, ...args) {
    this.sendRaw(write({ type: MessageType.Invocation, target, arguments: args }));
  }

  sendRaw(text) {
    if (!this.open || !this.ws || this.hub.silent) return false;
    this.ws.send(text);
    this.sent++;
    return true;
  }

  // A Close message, then the WebSocket's closing handshake.
  close(error, allowReconnect) {
    if (!this.open) return;
    const message = { type: MessageType.Close };
    if (error) message.error = error;
    if (allowReconnect !== undefined) message.allowReconnect = !!allowReconnect;
    if (!this.hub.silent) this.ws.send(write(message));
    this.ws.close(1000);
    this.finish();
  }

  // The socket goes away without a Close message or a closing handshake.
  drop() {
    if (!this.ws) return;
    this.ws.terminate();
    this.finish();
  }

  attach(ws) {
    this.ws = ws;
    this.open = true;
    ws.on('message', (data) => this.receive(data.toString('utf8')));
    ws.on('close', () => this.finish());
    ws.on('error', () => this.finish());
  }

  startTimers() {
    for (const t of this.timers) clearInterval(t);
    this.timers = [];
    const hub = this.hub;
    if (hub.keepAliveMs > 0) {
      this.timers.push(setInterval(() => this.sendRaw(write({ type: MessageType.Ping })), hub.keepAliveMs));
    }
    if (hub.clientTimeoutMs > 0) {
      this.timers.push(setInterval(() => {
        if (Date.now() - this.lastReceived > hub.clientTimeoutMs) this.drop();
      }, Math.min(1000, hub.clientTimeoutMs)));
    }
    for (const t of this.timers) t.unref();
  }

  finish() {
    if (!this.open) return;
    this.open = false;
    for (const t of this.timers) clearInterval(t);
    this.timers = [];
    this.hub.connections.delete(this.token);
    if (this.handshakeDone && this.hub.def.onDisconnected) {
      try { this.hub.def.onDisconnected(this); } catch (e) { this.hub.registry.log(`onDisconnected: ${e.message}`); }
    }
  }

  receive(text) {
    this.lastReceived = Date.now();
    this.buffer += text;
    if (this.buffer.length > MAX_BUFFER) {
      this.close('Connection closed with an error.', false);
      return;
    }
    if (!this.handshakeDone) {
      const end = this.buffer.indexOf(RS);
      if (end === -1) return;
      const record = this.buffer.slice(0, end);
      this.buffer = this.buffer.slice(end + 1);
      if (!this.handshake(record)) return;
    }
    const last = this.buffer.lastIndexOf(RS);
    if (last === -1) return;
    const complete = this.buffer.slice(0, last + 1);
    this.buffer = this.buffer.slice(last + 1);
    let messages;
    try {
      messages = protocol.parseMessages(complete, NullLogger.instance);
    } catch (e) {
      this.hub.registry.log(`bad hub message on ${this.hub.path}: ${e.message}`);
      this.close('Connection closed with an error.', false);
      return;
    }
    for (const m of messages) this.handle(m);
  }

  handshake(record) {
    const fault = this.hub.takeFault('handshake');
    if (fault && fault.drop) {
      this.drop();
      return false;
    }
    let request = null;
    try { request = JSON.parse(record); } catch { /* answered below */ }
    let error = fault ? fault.error || 'Handshake was canceled.' : null;
    if (!error && (!request || typeof request !== 'object')) error = 'Handshake request is not valid JSON.';
    if (!error && request.protocol !== 'json') error = `The protocol '${request.protocol}' is not supported.`;
    if (!error && !(request.version === 1 || request.version === 2)) {
      error = `The server does not support version ${request.version} of the '${request.protocol}' protocol.`;
    }
    if (error) {
      if (!this.hub.silent) this.ws.send(JSON.stringify({ error }) + RS);
      this.ws.close(1000);
      this.finish();
      return false;
    }
    this.handshakeDone = true;
    this.sendRaw('{}' + RS);
    this.startTimers();
    if (this.hub.def.onConnected) {
      try { this.hub.def.onConnected(this); } catch (e) { this.hub.registry.log(`onConnected: ${e.message}`); }
    }
    return true;
  }

  handle(message) {
    const hub = this.hub;
    if (message.type === MessageType.Ping) return;
    if (message.type === MessageType.Close) {
      this.ws.close(1000);
      this.finish();
      return;
    }
    if (message.type !== MessageType.Invocation) {
      hub.record({ connectionId: this.id, type: message.type, message });
      return;
    }
    hub.record({
      connectionId: this.id,
      type: message.type,
      invocationId: message.invocationId,
      target: message.target,
      arguments: message.arguments,
    });
    const reply = (result, error) => {
      if (message.invocationId === undefined) return;
      const completion = { type: MessageType.Completion, invocationId: message.invocationId };
      if (error !== undefined) completion.error = error;
      else if (result !== undefined) completion.result = result;
      this.sendRaw(write(completion));
    };
    const scripted = hub.takeReply(message.target);
    if (scripted) {
      if (scripted.noReply) return;
      const answer = () => reply(scripted.result, scripted.error);
      if (scripted.delayMs) setTimeout(answer, scripted.delayMs).unref();
      else answer();
      return;
    }
    const method = hub.method(message.target);
    if (!method) {
      reply(undefined, `Failed to invoke '${message.target}' due to an error on the server. HubException: Method does not exist.`);
      return;
    }
    Promise.resolve()
      .then(() => method.call(hub.def, this, ...(message.arguments || [])))
      .then((result) => reply(result, undefined))
      .catch((e) => {
        if (!(e instanceof HubError)) hub.registry.log(`hub method ${message.target}: ${e.stack || e}`);
        reply(undefined, e instanceof HubError ? e.message
          : `An unexpected error occurred invoking '${message.target}' on the server.`);
      });
  }
}

class Hub {
  constructor(registry, def) {
    if (!def.service || !def.hub) throw new Error('a hub needs service and hub names');
    this.registry = registry;
    this.def = def;
    this.service = def.service;
    this.name = def.hub;
    this.path = def.path || `/${def.service}/${def.hub}`;
    this.connections = new Map(); // connectionToken -> HubConnection (negotiated or open)
    this.reset();
  }

  reset() {
    for (const c of [...this.connections.values()]) c.drop();
    this.connections.clear();
    this.keepAliveMs = this.def.keepAliveMs ?? 15000;
    this.clientTimeoutMs = this.def.clientTimeoutMs ?? 30000;
    this.negotiateVersion = this.def.negotiateVersion ?? 1;
    this.silent = false;
    this.faults = { negotiate: [], handshake: [] };
    this.replies = [];
    this.negotiations = [];
    this.invocations = [];
  }

  method(target) {
    const methods = this.def.methods || {};
    const key = Object.keys(methods).find((k) => k.toLowerCase() === String(target).toLowerCase());
    return key ? methods[key] : null;
  }

  broadcast(target, ...args) {
    for (const c of this.openConnections()) c.send(target, ...args);
  }

  openConnections() {
    return [...this.connections.values()].filter((c) => c.open && c.handshakeDone);
  }

  record(entry) {
    this.invocations.push({ time: new Date().toISOString(), ...entry });
    if (this.invocations.length > 200000) this.invocations.shift();
  }

  takeFault(kind) {
    const queue = this.faults[kind];
    if (!queue.length) return null;
    const f = queue[0];
    if (--f.remaining <= 0) queue.shift();
    return f;
  }

  takeReply(target) {
    const i = this.replies.findIndex((r) => r.target.toLowerCase() === String(target).toLowerCase());
    if (i === -1) return null;
    const r = this.replies[i];
    if (--r.remaining <= 0) this.replies.splice(i, 1);
    return r;
  }

  async negotiate(req, res) {
    this.negotiations.push({
      time: new Date().toISOString(),
      url: req.originalUrl,
      query: req.query,
      headers: Object.fromEntries(Object.entries(req.headers)),
    });
    const fault = this.takeFault('negotiate');
    if (fault) {
      if (fault.close) return req.socket.destroy();
      return res.status(fault.status || 200).json(fault.body ?? {});
    }
    let user = null;
    if (this.def.authorize) {
      user = await this.def.authorize(req, this.registry.ctx);
      if (!user) return res.status(401).end();
    }
    const connectionId = randomId();
    const v1 = this.negotiateVersion >= 1 && Number(req.query.negotiateVersion) >= 1;
    const connectionToken = v1 ? randomId() : connectionId;
    const conn = new HubConnection(this, {
      connectionId,
      connectionToken,
      query: req.query,
      headers: Object.fromEntries(Object.entries(req.headers)),
      user: typeof user === 'object' ? user : null,
    });
    this.connections.set(connectionToken, conn);
    // A negotiated connection that is never opened is forgotten.
    setTimeout(() => { if (!conn.ws) this.connections.delete(connectionToken); }, 60000).unref();
    const transports = [{ transport: 'WebSockets', transferFormats: ['Text', 'Binary'] }];
    res.json(v1 ? { negotiateVersion: 1, connectionId, connectionToken, availableTransports: transports }
      : { connectionId, availableTransports: transports });
  }

  upgrade(req, socket, head, url) {
    const id = url.searchParams.get('id');
    let conn = id ? this.connections.get(id) : null;
    if (id && (!conn || conn.ws)) {
      socket.end('HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
      return;
    }
    if (!conn) {
      // Connecting without negotiation.
      const token = randomId();
      conn = new HubConnection(this, {
        connectionId: token,
        connectionToken: token,
        query: Object.fromEntries(url.searchParams),
        headers: Object.fromEntries(Object.entries(req.headers)),
      });
      this.connections.set(token, conn);
    }
    conn.upgradeHeaders = Object.fromEntries(Object.entries(req.headers));
    this.registry.wss.handleUpgrade(req, socket, head, (ws) => conn.attach(ws));
  }
}

class HubRegistry {
  constructor(ctx) {
    this.ctx = ctx;
    this.hubs = [];
    this.wss = new WebSocketServer({ noServer: true, maxPayload: 16 * 1024 * 1024, perMessageDeflate: false });
    this.log = (text) => ctx.log(text);
  }

  define(def) {
    const hub = new Hub(this, def);
    if (this.byPath(hub.path)) throw new Error(`hub ${hub.path} is defined twice`);
    this.hubs.push(hub);
    return hub;
  }

  byPath(path) {
    return this.hubs.find((h) => h.path === path) || null;
  }

  // A hub named by its path, "service/hub" or its hub name.
  find(name) {
    if (!name) return this.hubs.length === 1 ? this.hubs[0] : null;
    return this.hubs.find((h) => h.path === name || `${h.service}/${h.name}` === name || h.name === name) || null;
  }

  reset() {
    for (const h of this.hubs) h.reset();
  }

  installHttp(app) {
    app.post(/.*\/negotiate$/, (req, res, next) => {
      const hub = this.byPath(req.path.slice(0, -'/negotiate'.length));
      if (!hub) return next();
      hub.negotiate(req, res).catch((e) => res.status(500).json({ error: e.message }));
    });
  }

  // The HTTP server's 'upgrade' event.
  handleUpgrade(req, socket, head) {
    const url = new URL(req.url, 'http://127.0.0.1');
    const hub = this.byPath(url.pathname);
    if (!hub) {
      socket.end('HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n');
      return;
    }
    this.ctx.control.record({
      method: 'UPGRADE', originalUrl: req.url, path: url.pathname, query: Object.fromEntries(url.searchParams),
      rawHeaders: req.rawHeaders, rawBody: null, form: null,
    });
    hub.upgrade(req, socket, head, url);
  }

  installControl(router) {
    const r = express.Router();
    const withHub = (handler) => (req, res) => {
      const name = req.body?.hub ?? req.query.hub;
      const hub = this.find(name);
      if (!hub) return res.status(404).json({ error: `no hub ${name}`, hubs: this.hubs.map((h) => h.path) });
      try {
        handler(hub, req.body || {}, req, res);
      } catch (e) {
        res.status(400).json({ error: e.message });
      }
    };
    const connectionsOf = (hub, body) => hub.openConnections()
      .filter((c) => !body.connectionId || c.id === body.connectionId);

    r.get('/list', (req, res) => res.json({ hubs: this.hubs.map((h) => ({ service: h.service, hub: h.name, path: h.path })) }));
    r.get('/state', withHub((hub, body, req, res) => res.json({
      negotiations: hub.negotiations,
      connections: [...hub.connections.values()].map((c) => c.info()),
      invocations: hub.invocations,
      silent: hub.silent,
    })));
    r.post('/config', withHub((hub, body, req, res) => {
      if (body.keepAliveMs !== undefined) hub.keepAliveMs = Number(body.keepAliveMs);
      if (body.clientTimeoutMs !== undefined) hub.clientTimeoutMs = Number(body.clientTimeoutMs);
      if (body.negotiateVersion !== undefined) hub.negotiateVersion = Number(body.negotiateVersion);
      for (const c of hub.openConnections()) c.startTimers();
      res.json({ keepAliveMs: hub.keepAliveMs, clientTimeoutMs: hub.clientTimeoutMs, negotiateVersion: hub.negotiateVersion });
    }));
    // kinds: negotiate {count, status, body, close}, negotiate401 {count}, refuseNegotiate {count, status?},
    // redirect {url, accessToken, count}, negotiateError {error, count}, handshakeError {error, count},
    // dropOnHandshake {count}, drop {connectionId?}, close {error?, allowReconnect?, connectionId?},
    // silent {on}.
    r.post('/fault', withHub((hub, body, req, res) => {
      const count = body.count === undefined ? 1 : Number(body.count);
      const queue = (kind, fault) => hub.faults[kind].push({ ...fault, remaining: count === 0 ? Infinity : count });
      switch (body.kind) {
        case 'negotiate': queue('negotiate', { status: body.status, body: body.body, close: !!body.close }); break;
        case 'negotiate401': queue('negotiate', { status: 401, body: body.body ?? {} }); break;
        case 'refuseNegotiate':
          queue('negotiate', body.close ? { close: true } : { status: body.status || 503, body: body.body ?? {} });
          break;
        case 'redirect': {
          const redirect = { url: body.url };
          if (body.accessToken !== undefined) redirect.accessToken = body.accessToken;
          queue('negotiate', { status: 200, body: redirect });
          break;
        }
        case 'negotiateError': queue('negotiate', { status: 200, body: { error: body.error || 'Negotiation refused.' } }); break;
        case 'handshakeError': queue('handshake', { error: body.error || 'Handshake was canceled.' }); break;
        case 'dropOnHandshake': queue('handshake', { drop: true }); break;
        case 'drop': for (const c of connectionsOf(hub, body)) c.drop(); break;
        case 'close': for (const c of connectionsOf(hub, body)) c.close(body.error, body.allowReconnect); break;
        case 'silent': hub.silent = body.on !== false; break;
        default: throw new Error(`unknown fault kind ${body.kind}`);
      }
      res.json({ ok: true, connections: hub.openConnections().length });
    }));
    // The next `times` invocations of target answer {result} or {error}, after delayMs, or never (noReply).
    r.post('/reply', withHub((hub, body, req, res) => {
      if (!body.target) throw new Error('target is required');
      const times = body.times === undefined ? 1 : Number(body.times);
      hub.replies.push({
        target: body.target, result: body.result, error: body.error, noReply: !!body.noReply,
        delayMs: Number(body.delayMs) || 0, remaining: times === 0 ? Infinity : times,
      });
      res.json({ ok: true });
    }));
    // Server invocations: target(arguments...) to every open connection (or one), repeat times, perFrame
    // records in each WebSocket message.
    r.post('/push', withHub((hub, body, req, res) => {
      if (!body.target) throw new Error('target is required');
      const text = write({ type: MessageType.Invocation, target: body.target, arguments: body.arguments || [] });
      const repeat = Math.max(1, Number(body.repeat) || 1);
      const perFrame = Math.max(1, Number(body.perFrame) || 1);
      const targets = connectionsOf(hub, body);
      for (const c of targets) {
        for (let sent = 0; sent < repeat; sent += perFrame) c.sendRaw(text.repeat(Math.min(perFrame, repeat - sent)));
      }
      res.json({ ok: true, connections: targets.length });
    }));
    // Raw text to the open connections, for malformed-frame tests.
    r.post('/raw', withHub((hub, body, req, res) => {
      const targets = connectionsOf(hub, body);
      for (const c of targets) c.sendRaw(String(body.text ?? ''));
      res.json({ ok: true, connections: targets.length });
    }));
    router.use('/hub', r);
  }
}

module.exports = { HubRegistry, HubError, RS };
