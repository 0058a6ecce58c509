'use strict';
// A quick check that the server starts and its main paths answer: node smoke.js (exit 0 when all is well).
// Uses the official SignalR JavaScript client against the echo hub.

const { spawn } = require('node:child_process');
const fs = require('node:fs');
const https = require('node:https');
const http = require('node:http');
const assert = require('node:assert');
const signalR = require('@microsoft/signalr');

function request(url, { method = 'GET', headers = {}, body, ca } = {}) {
  return new Promise((resolve, reject) => {
    const lib = url.startsWith('https') ? https : http;
    const req = lib.request(url, { method, headers, ca }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => resolve({ status: res.statusCode, reason: res.statusMessage, text: Buffer.concat(chunks).toString() }));
    });
    req.on('error', reject);
    if (body) req.write(body);
    req.end();
  });
}

async function main() {
  const child = spawn(process.execPath, [`${__dirname}/server.js`, '--port', '0', '--max-seconds', '60', '--quiet'],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const ready = await new Promise((resolve, reject) => {
    let text = '';
    child.stdout.on('data', (d) => {
      text += d;
      const nl = text.indexOf('\n');
      if (nl !== -1) resolve(JSON.parse(text.slice(0, nl)));
    });
    child.on('exit', (code) => reject(new Error(`server exited ${code}`)));
  });
  const ca = fs.readFileSync(ready.caFile);
  const base = `https://127.0.0.1:${ready.port}`;
  const control = (p, body) => request(`http://127.0.0.1:${ready.controlPort}/_control${p}`, {
    method: body ? 'POST' : 'GET', headers: { 'Content-Type': 'application/json' }, body: body && JSON.stringify(body),
  }).then((r) => JSON.parse(r.text));
  try {
    const echo = JSON.parse((await request(`${base}/echo/a?x=1`, { method: 'PUT', body: 'hi', ca, headers: { 'X-A': '1' } })).text);
    assert.equal(echo.method, 'PUT');
    assert.equal(echo.body, 'hi');
    assert.deepEqual(echo.headers.find((h) => h[0] === 'X-A'), ['X-A', '1']);

    await control('/script', { path: '/game-service/x', status: 418, reason: 'Teapot Here', body: { title: 't' } });
    const scripted = await request(`${base}/game-service/x`, { ca });
    assert.equal(scripted.status, 418);
    assert.equal(scripted.reason, 'Teapot Here');

    const form = (o) => new URLSearchParams(o).toString();
    const formHeaders = { 'Content-Type': 'application/x-www-form-urlencoded' };
    const grant = await request(`${base}/connect/token`, {
      method: 'POST', ca, headers: formHeaders,
      body: form({ client_id: 'korvane-client', client_secret: 'korvane-dev-secret', scope: 'openid', response_type: 'code id_token', grant_type: 'password', Username: 'device-1' }),
    });
    assert.equal(grant.status, 200, grant.text);
    const tokens = JSON.parse(grant.text);
    const info = await request(`${base}/connect/userinfo`, { ca, headers: { Authorization: `Bearer ${tokens.access_token}` } });
    assert.equal(info.status, 200);
    assert.ok(JSON.parse(info.text)['zelk.claim.profile.user.displayName']);
    const refreshed = await request(`${base}/connect/token`, {
      method: 'POST', ca, headers: formHeaders,
      body: form({ client_id: 'korvane-client', client_secret: 'korvane-dev-secret', grant_type: 'refresh_token', refresh_token: tokens.refresh_token }),
    });
    assert.equal(refreshed.status, 200, refreshed.text);
    const reused = await request(`${base}/connect/token`, {
      method: 'POST', ca, headers: formHeaders,
      body: form({ client_id: 'korvane-client', client_secret: 'korvane-dev-secret', grant_type: 'refresh_token', refresh_token: tokens.refresh_token }),
    });
    assert.equal(reused.status, 400);

    // The official client over plain HTTP (Node's fetch does not take a CA per request).
    const connection = new signalR.HubConnectionBuilder()
      .withUrl(`http://127.0.0.1:${ready.httpPort}/test/echo`, { transport: signalR.HttpTransportType.WebSockets })
      .configureLogging(signalR.LogLevel.None).build();
    const pushed = new Promise((resolve) => connection.on('Hello', (a, b) => resolve([a, b])));
    await connection.start();
    assert.deepEqual(await connection.invoke('Echo', { a: [1, 2] }), { a: [1, 2] });
    await assert.rejects(connection.invoke('Fail', 'nope'), /nope/);
    await connection.invoke('Push', 'Hello', 1, 'two');
    assert.deepEqual(await pushed, [1, 'two']);
    const closed = new Promise((resolve) => connection.onclose((e) => resolve(e)));
    await control('/hub/fault', { hub: 'test/echo', kind: 'close', error: 'bye' });
    assert.match(String(await closed), /bye/);

    // Negotiation variants and faults, seen by the official client.
    const hubUrl = `http://127.0.0.1:${ready.httpPort}/test/echo`;
    const build = (url, options = {}) => new signalR.HubConnectionBuilder()
      .withUrl(url, { transport: signalR.HttpTransportType.WebSockets, ...options })
      .configureLogging(signalR.LogLevel.None).build();
    await control('/hub/config', { hub: 'test/echo', negotiateVersion: 0 });
    const v0 = build(hubUrl);
    await v0.start();
    assert.equal(await v0.invoke('Add', 2, 3), 5);
    await v0.stop();
    await control('/hub/config', { hub: 'test/echo', negotiateVersion: 1 });
    await control('/hub/fault', { hub: 'test/echo', kind: 'redirect', url: hubUrl, accessToken: 'redirected-token' });
    const redirected = build(hubUrl);
    await redirected.start();
    await redirected.stop();
    const state = await control('/hub/state?hub=test/echo');
    assert.equal(state.negotiations.at(-1).headers.authorization, 'Bearer redirected-token');
    await control('/hub/fault', { hub: 'test/echo', kind: 'negotiate401' });
    await assert.rejects(build(hubUrl).start(), /401/);
    await control('/hub/fault', { hub: 'test/echo', kind: 'negotiateError', error: 'Go away' });
    await assert.rejects(build(hubUrl).start(), /Go away/);
    await control('/hub/fault', { hub: 'test/echo', kind: 'handshakeError', error: 'Bad handshake' });
    await assert.rejects(build(hubUrl).start(), /Bad handshake/);
    await control('/hub/reply', { hub: 'test/echo', target: 'Echo', error: 'scripted failure' });
    const scriptedConn = build(hubUrl);
    await scriptedConn.start();
    await assert.rejects(scriptedConn.invoke('Echo', 1), /scripted failure/);
    let many = 0;
    const all = new Promise((resolve) => scriptedConn.on('Many', () => { if (++many === 50) resolve(); }));
    await control('/hub/push', { hub: 'test/echo', target: 'Many', arguments: [1], repeat: 50, perFrame: 7 });
    await all;
    await scriptedConn.stop();
    console.log('smoke: 1 passed, 0 failed');
  } finally {
    child.stdin.end();
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
