'use strict';
// The loopback game server: plays the game's servers on 127.0.0.1 for tests and local runs. Prints one JSON
// line on stdout when ready: {"event":"ready","scheme","port","httpPort","controlPort","untrustedPort",
// "wrongHostPort","caFile","pid"}. Stops by itself after --max-seconds and when its standard input closes.
//
// Route modules: every routes/*.js exports function (app, ctx) that registers REST routes on the Express app.
// Hub modules: every hubs/*.js exports function (hubs, ctx) that calls hubs.define({...}) (see lib/signalr.js).

const fs = require('node:fs');
const http = require('node:http');
const https = require('node:https');
const os = require('node:os');
const path = require('node:path');
const express = require('express');

const { parse } = require('./lib/options');
const certs = require('./lib/certs');
const { Control } = require('./lib/control');
const { bodyReader } = require('./lib/body');
const { Identity } = require('./lib/identity');
const { HubRegistry, HubError } = require('./lib/signalr');

function loadModules(dir, register) {
  if (!fs.existsSync(dir)) return [];
  const names = fs.readdirSync(dir).filter((f) => f.endsWith('.js')).sort();
  for (const name of names) {
    const fn = require(path.join(dir, name));
    if (typeof fn !== 'function') throw new Error(`${dir}/${name} must export a function`);
    register(fn, name);
  }
  return names;
}

function listen(server) {
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen({ host: '127.0.0.1', port: server.wantedPort || 0 }, () => resolve(server.address().port));
  });
}

async function main() {
  const options = parse(process.argv.slice(2));
  const log = (text) => { if (!options.quiet) process.stderr.write(`[devserver] ${text}\n`); };

  let ownCertDir = false;
  let certDir = options.certDir;
  if (!certDir) {
    certDir = fs.mkdtempSync(path.join(os.tmpdir(), 'korvane-devserver-'));
    ownCertDir = true;
  } else {
    fs.mkdirSync(certDir, { recursive: true });
  }
  const tls = certs.generate(certDir);

  const control = new Control();
  const identity = new Identity(options);
  const ctx = { options, control, identity, log, HubError };
  const hubs = new HubRegistry(ctx);
  ctx.hubs = hubs;
  control.onReset(() => { identity.reset(); hubs.reset(); });

  const controlRouter = control.router();
  // Hub and route modules add their own control endpoints under /_control.
  ctx.controlRouter = controlRouter;
  identity.installControl(controlRouter);
  hubs.installControl(controlRouter);

  const app = express();
  app.disable('x-powered-by');
  app.disable('etag');
  app.set('query parser', 'simple');
  app.use(bodyReader());
  app.use('/_control', controlRouter);
  app.use(control.middleware());
  identity.install(app);
  hubs.installHttp(app);
  const routeModules = loadModules(path.join(__dirname, 'routes'), (fn) => fn(app, ctx));
  const hubModules = loadModules(path.join(__dirname, 'hubs'), (fn) => fn(hubs, ctx));
  app.use((req, res) => res.status(404).json({ title: 'Not Found', status: 404, path: req.path }));
  // eslint-disable-next-line no-unused-vars
  app.use((err, req, res, next) => {
    log(`route error ${req.method} ${req.path}: ${err.stack || err}`);
    if (!res.headersSent) res.status(500).json({ title: 'Internal Server Error', status: 500 });
  });

  const controlApp = express();
  controlApp.use(bodyReader());
  controlApp.use('/_control', controlRouter);
  controlApp.use((req, res) => res.status(404).json({ error: 'control API only' }));

  const sockets = new Set();
  const track = (server) => {
    server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
    server.on('secureConnection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
    server.on('tlsClientError', () => {});
    server.on('clientError', (err, socket) => socket.destroy());
    server.keepAliveTimeout = 30000;
    return server;
  };
  const main = track(options.http ? http.createServer(app) : https.createServer({ ...tls.server }, app));
  main.wantedPort = options.port;
  const plain = track(http.createServer(app));
  const controlServer = track(http.createServer(controlApp));
  const untrusted = track(https.createServer({ ...tls.untrusted }, app));
  const wrongHost = track(https.createServer({ ...tls.wrongHost }, app));
  for (const s of [main, plain, untrusted, wrongHost]) s.on('upgrade', (req, socket, head) => hubs.handleUpgrade(req, socket, head));

  const servers = [main, plain, controlServer, untrusted, wrongHost];
  const [port, httpPort, controlPort, untrustedPort, wrongHostPort] = await Promise.all(servers.map(listen));

  ctx.publicBase = `${options.http ? 'http' : 'https'}://127.0.0.1:${port}`;

  let stopping = false;
  const stop = (why) => {
    if (stopping) return;
    stopping = true;
    log(`stopping: ${why}`);
    for (const s of servers) s.close();
    for (const s of sockets) s.destroy();
    if (ownCertDir) fs.rmSync(certDir, { recursive: true, force: true });
    setTimeout(() => process.exit(0), 50).unref();
  };
  ctx.stop = stop;
  controlRouter.post('/shutdown', (req, res) => { res.json({ ok: true }); setImmediate(() => stop('asked to')); });

  if (options.maxSeconds > 0) setTimeout(() => stop(`ran ${options.maxSeconds} s`), options.maxSeconds * 1000).unref();
  if (!options.ignoreStdin) {
    process.stdin.on('end', () => stop('standard input closed'));
    process.stdin.on('error', () => stop('standard input failed'));
    process.stdin.resume();
  }
  const parent = process.ppid;
  setInterval(() => { if (process.ppid !== parent) stop('parent went away'); }, 1000).unref();
  process.on('SIGTERM', () => stop('SIGTERM'));
  process.on('SIGINT', () => stop('SIGINT'));
  // Keep the process alive while the servers listen even when nothing else is pending.
  const keepAlive = setInterval(() => {}, 1 << 30);
  main.on('close', () => clearInterval(keepAlive));

  log(`routes: ${routeModules.join(', ') || '-'}; hubs: ${hubModules.join(', ') || '-'}`);
  process.stdout.write(JSON.stringify({
    event: 'ready',
    scheme: options.http ? 'http' : 'https',
    port,
    httpPort,
    controlPort,
    untrustedPort,
    wrongHostPort,
    caFile: tls.caFile,
    pid: process.pid,
  }) + '\n');
}

main().catch((e) => {
  process.stderr.write(`[devserver] failed to start: ${e.stack || e}\n`);
  process.exit(1);
});
