'use strict';
// Scripted replies and faults for any route, and the record of every request the server received. Tests
// drive it through the control API (/_control/...), which answers only loopback peers.

const express = require('express');

const MAX_RECORDED = 2000;

function isLoopback(address) {
  return address === '127.0.0.1' || address === '::1' || address === '::ffff:127.0.0.1';
}

class Control {
  constructor() {
    this.scripts = [];
    this.requests = [];
    this.nextScriptId = 1;
    this.nextRequestId = 1;
    this.hanging = new Set(); // responses held open by "hang"
    this.resetHandlers = [];
  }

  onReset(fn) {
    this.resetHandlers.push(fn);
  }

  reset() {
    this.scripts = [];
    this.requests = [];
    for (const res of this.hanging) res.socket?.destroy();
    this.hanging.clear();
    for (const fn of this.resetHandlers) fn();
  }

  record(req) {
    const entry = {
      id: this.nextRequestId++,
      time: new Date().toISOString(),
      method: req.method,
      url: req.originalUrl,
      path: req.path,
      query: req.query,
      headers: rawHeaderPairs(req),
      body: req.rawBody ? req.rawBody.toString('utf8') : '',
      bodySize: req.rawBody ? req.rawBody.length : 0,
      form: req.form || null,
    };
    this.requests.push(entry);
    if (this.requests.length > MAX_RECORDED) this.requests.shift();
    return entry;
  }

  // A script: { method?, path? (exact), pathPrefix?, times? (default 1; 0 = until removed), action, ... }.
  // Actions: "reply" { status, reason?, headers?, body? (text or JSON), bodyBase64?, bodySize?, chunkBytes?,
  // intervalMs?, hold? (keep the answer open after the bytes), contentLength? }, "close" (drop the socket
  // without an answer), "hang" (never answer), "delay" { delayMs, then a reply }.
  addScript(spec) {
    const action = spec.action || 'reply';
    if (!['reply', 'close', 'hang', 'delay'].includes(action)) throw new Error(`unknown action ${action}`);
    if (!spec.path && !spec.pathPrefix) throw new Error('a script needs path or pathPrefix');
    const times = spec.times === undefined ? 1 : Number(spec.times);
    const script = { ...spec, action, id: this.nextScriptId++, remaining: times === 0 ? Infinity : times, used: 0 };
    this.scripts.push(script);
    return script;
  }

  removeScript(id) {
    this.scripts = this.scripts.filter((s) => s.id !== id);
  }

  // The first script that matches, consumed once. Later scripts for the same route wait their turn.
  take(method, path) {
    const script = this.scripts.find((s) =>
      (!s.method || s.method.toUpperCase() === method) &&
      (s.path ? s.path === path : path.startsWith(s.pathPrefix)));
    if (!script) return null;
    script.used++;
    if (--script.remaining <= 0) this.removeScript(script.id);
    return script;
  }

  // Express middleware: record, then apply a script when one matches; otherwise on to the routes.
  middleware() {
    return (req, res, next) => {
      if (req.path.startsWith('/_control')) return next();
      this.record(req);
      const script = this.take(req.method, req.path);
      if (!script) return next();
      this.apply(script, req, res);
    };
  }

  apply(script, req, res) {
    switch (script.action) {
      case 'close':
        req.socket.destroy();
        return;
      case 'hang':
        this.hanging.add(res);
        res.on('close', () => this.hanging.delete(res));
        return;
      case 'delay':
        setTimeout(() => writeReply(script, res), Number(script.delayMs) || 0).unref();
        return;
      default:
        writeReply(script, res);
    }
  }

  router() {
    const r = express.Router();
    r.use((req, res, next) => {
      if (!isLoopback(req.socket.remoteAddress)) return res.status(403).json({ error: 'loopback only' });
      next();
    });
    r.get('/health', (req, res) => res.json({ ok: true }));
    r.post('/reset', (req, res) => {
      this.reset();
      res.json({ ok: true });
    });
    r.post('/script', (req, res) => {
      try {
        const list = Array.isArray(req.body) ? req.body : [req.body];
        const ids = list.map((s) => this.addScript(s || {}).id);
        res.json({ id: ids[0], ids });
      } catch (e) {
        res.status(400).json({ error: e.message });
      }
    });
    r.get('/scripts', (req, res) => res.json({ scripts: this.scripts }));
    r.delete('/script/:id', (req, res) => {
      this.removeScript(Number(req.params.id));
      res.json({ ok: true });
    });
    r.get('/requests', (req, res) => {
      const { path, pathPrefix, method } = req.query;
      const list = this.requests.filter((e) =>
        (!path || e.path === path) && (!pathPrefix || e.path.startsWith(pathPrefix)) &&
        (!method || e.method === String(method).toUpperCase()));
      res.json({ requests: list });
    });
    r.delete('/requests', (req, res) => {
      this.requests = [];
      res.json({ ok: true });
    });
    return r;
  }
}

function rawHeaderPairs(req) {
  const out = [];
  for (let i = 0; i + 1 < req.rawHeaders.length; i += 2) out.push([req.rawHeaders[i], req.rawHeaders[i + 1]]);
  return out;
}

// Bytes of a reply: bodyBase64, or bodySize bytes of a repeating pattern, or the body (JSON when not text).
function replyBytes(script) {
  if (script.bodyBase64 !== undefined) return Buffer.from(script.bodyBase64, 'base64');
  if (script.bodySize !== undefined) {
    const b = Buffer.alloc(Number(script.bodySize));
    for (let i = 0; i < b.length; i++) b[i] = i % 251;
    return b;
  }
  if (script.body === undefined || script.body === null) return Buffer.alloc(0);
  if (typeof script.body === 'string') return Buffer.from(script.body, 'utf8');
  return Buffer.from(JSON.stringify(script.body), 'utf8');
}

function writeReply(script, res) {
  if (res.destroyed || res.writableEnded) return;
  const bytes = replyBytes(script);
  res.statusCode = Number(script.status) || 200;
  if (script.reason) res.statusMessage = script.reason;
  const headers = script.headers || {};
  const hasType = Object.keys(headers).some((k) => k.toLowerCase() === 'content-type');
  if (!hasType && script.body !== undefined && typeof script.body !== 'string') {
    res.setHeader('Content-Type', 'application/json; charset=utf-8');
  }
  for (const [k, v] of Object.entries(headers)) res.setHeader(k, v);
  const chunk = Number(script.chunkBytes) || 0;
  const streamed = chunk > 0 || script.hold;
  if (!streamed || script.contentLength) res.setHeader('Content-Length', bytes.length);
  if (!streamed) return res.end(bytes);
  // Streamed: the bytes in chunks, intervalMs apart, then the end (or, with hold, an answer left open).
  const interval = Number(script.intervalMs) || 0;
  let offset = 0;
  const step = () => {
    if (res.destroyed) return;
    if (offset < bytes.length) {
      const n = chunk > 0 ? chunk : bytes.length;
      res.write(bytes.subarray(offset, offset + n));
      offset += n;
      setTimeout(step, interval).unref();
    } else if (!script.hold) {
      res.end();
    }
  };
  res.flushHeaders();
  step();
}

module.exports = { Control, isLoopback };
